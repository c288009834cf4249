#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ids/id_kinds.h"
#include "data/attributes/attribute_sets.h"
#include "data/composition/attribute_data_component.h"
#include "data/containers/versioned_list.h"

namespace kvr::data {

class EntityComponent;
using EntityPtr = std::shared_ptr<EntityComponent>;

/// One entity of a match as this client mirrors it: a card, a pile, a player or the playmat, with its place in the
/// tree. Its name and attributes are known once the server introduces it. Entities are made with `std::make_shared`.
///
/// Its version counts its own fields and its list of children, so a child that comes or goes changes the entity.
class EntityComponent : public AttributeDataComponent, public std::enable_shared_from_this<EntityComponent> {
public:
    static void Describe(engine::Type<EntityComponent>& type);

    /// With a new empty attribute set.
    EntityComponent(core::EntityID id, std::optional<core::AccountID> owner);

    const core::EntityID EntityID;
    std::optional<core::AccountID> OwningPlayerID;

    const std::optional<std::string>& EntityName() const { return entityName; }
    void SetEntityName(std::optional<std::string> name);
    bool Introduced() const { return introduced; }
    void SetIntroduced(bool value);
    /// None for the root, and once the parent is gone.
    EntityPtr Parent() const { return parent.lock(); }
    void SetParent(const EntityPtr& value);
    const ReadOnlyVersionedList<EntityPtr>& Children() const { return childrenView; }

    std::uint64_t Version() override { return version + childrenView.Version(); }

    /// Puts the child at the position, or last when there is none or it is out of range, and takes it from its former
    /// parent. Throws `InvalidOperationException` for this entity itself and for one of its ancestors.
    void AddChild(const EntityPtr& child, std::optional<int> position = std::nullopt);
    void RemoveChild(const EntityPtr& child);
    void RemoveAllChildren();
    void SortChildren(const std::function<bool(const EntityPtr&, const EntityPtr&)>& less);

    /// Replaces the values of its attribute set, which stays the same set.
    void Introduce(std::optional<std::string> name, const IHasAttributes& attributes);
    /// The entity is no longer known: its values become absent.
    void ResetAttributes();
    /// Does nothing before the entity is introduced.
    void ModifyAttribute(const IAttribute& attribute);
    void RemoveAttribute(const IAttributeDefinition& definition);

    /// `entity`'s chain of parents reaches this one.
    bool HasDescendant(const EntityComponent* entity) const;
    /// This entity's chain of parents reaches `entity`.
    bool HasAncestor(const EntityComponent* entity) const;
    bool IsDirectParentOf(const EntityComponent* entity) const { return entity && entity->parent.lock().get() == this; }
    /// For none, whether this is a root.
    bool IsDirectChildOf(const EntityComponent* entity) const { return parent.lock().get() == entity; }
    /// The names from the root down to this entity, each followed by a dot: "Playmat.Deck.".
    std::string GetPath() const;

    ReadOnlyAttributes AsReadOnly() const { return attributes->AsReadOnly(); }
    AttributeList Attributes() const override { return attributes->Attributes(); }
    /// Shares this one's attribute set and list of children.
    DataComponentPtr Clone() const override;
    std::string ToString() const override;

protected:
    ReadOnlyAttribute attributeByKey(int key) const override { return attributes->GetAttribute(key); }
    ReadOnlyAttribute attributeByDefinition(const IAttributeDefinition& definition) const override {
        return attributes->GetAttribute(definition);
    }

private:
    EntityComponent(const EntityComponent& other) = default;

    /// The name that messages show, from its composition's name component.
    std::string displayName() const;

    /// What a clone shares with its original, in one block: a mirror holds many thousands of entities.
    struct Shared {
        MutableAttributes attributes;
        VersionedList<EntityPtr> children;
    };

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    MutableAttributes* attributes = &shared->attributes;
    VersionedList<EntityPtr>* children = &shared->children;
    ReadOnlyVersionedList<EntityPtr> childrenView = children->AsReadOnly();
    std::weak_ptr<EntityComponent> parent;
    std::optional<std::string> entityName;
    bool introduced = false;
    std::uint64_t version = 1;
};

}  // namespace kvr::data
