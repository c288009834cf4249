#include "data/entities/entity_component.h"

#include <algorithm>

#include "core/text/format.h"
#include "data/composition/lookups.h"
#include "engine/base/exceptions.h"

namespace kvr::data {

void EntityComponent::Describe(engine::Type<EntityComponent>& type) {
    type.Named("kvr.core.match.EntityComponent");
}

EntityComponent::EntityComponent(core::EntityID id, std::optional<core::AccountID> owner)
    : EntityID(id), OwningPlayerID(owner) {}

void EntityComponent::SetEntityName(std::optional<std::string> name) {
    if (name == entityName) return;
    entityName = std::move(name);
    ++version;
}

void EntityComponent::SetIntroduced(bool value) {
    if (value == introduced) return;
    introduced = value;
    ++version;
}

void EntityComponent::SetParent(const EntityPtr& value) {
    if (value == parent.lock()) return;
    parent = value;
    ++version;
}

void EntityComponent::AddChild(const EntityPtr& child, std::optional<int> position) {
    if (!child) throw engine::ArgumentNullException("child");
    if (child.get() == this)
        throw engine::InvalidOperationException(
            core::Format("Entity can't be its own parent. {0}:{1}", child->EntityID, child->displayName()));
    if (HasAncestor(child.get()))
        throw engine::InvalidOperationException(core::Format("Entity can't be the ancestor of its own parent. {0}:{1}",
                                                             child->EntityID, child->displayName()));
    // A child without a parent is in no list, and skipping the search keeps building a large tree linear.
    if (child->Parent()) children->Remove(child);
    const int count = children->Count();
    children->Insert(position && *position >= 0 && *position <= count ? *position : count, child);

    const EntityPtr former = child->Parent();
    if (former.get() == this) return;
    child->SetParent(shared_from_this());
    if (former) former->RemoveChild(child);
}

void EntityComponent::RemoveChild(const EntityPtr& child) {
    children->Remove(child);
    if (child && child->Parent().get() == this) child->SetParent(nullptr);
}

void EntityComponent::RemoveAllChildren() {
    for (const EntityPtr& child : children->ToArray()) {
        if (child && child->Parent().get() == this) child->SetParent(nullptr);
    }
    children->Clear();
}

void EntityComponent::SortChildren(const std::function<bool(const EntityPtr&, const EntityPtr&)>& less) {
    children->Sort(less);
}

void EntityComponent::Introduce(std::optional<std::string> name, const IHasAttributes& values) {
    attributes->ReplaceWith(values);
    SetEntityName(std::move(name));
    SetIntroduced(true);
}

void EntityComponent::ResetAttributes() {
    SetIntroduced(false);
    attributes->Clear();
}

void EntityComponent::ModifyAttribute(const IAttribute& attribute) {
    if (introduced) attributes->SetAttribute(attribute);
}

void EntityComponent::RemoveAttribute(const IAttributeDefinition& definition) {
    attributes->ClearAttribute(definition);
}

bool EntityComponent::HasDescendant(const EntityComponent* entity) const {
    return entity && entity->HasAncestor(this);
}

bool EntityComponent::HasAncestor(const EntityComponent* entity) const {
    if (!entity) return false;
    // Adding refuses every loop, so each chain of parents ends at a root.
    for (EntityPtr up = Parent(); up; up = up->Parent()) {
        if (up.get() == entity) return true;
    }
    return false;
}

std::string EntityComponent::GetPath() const {
    std::string path = entityName.value_or("") + ".";
    for (EntityPtr up = Parent(); up; up = up->Parent()) path.insert(0, up->entityName.value_or("") + ".");
    return path;
}

DataComponentPtr EntityComponent::Clone() const {
    return std::shared_ptr<EntityComponent>(new EntityComponent(*this));
}

std::string EntityComponent::ToString() const {
    return core::Format("{0} ({1}, {2})", engine::InstanceOf(*this).type->name, entityName, EntityID);
}

std::string EntityComponent::displayName() const {
    const DataCompositionPtr composition = Composition();
    const auto name = composition ? composition->TryGetOne<NameLookup>() : nullptr;
    return name ? name->Name().value_or("") : "";
}

}  // namespace kvr::data
