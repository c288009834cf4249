/*
 * Keeps a map of entities by id in step with the parent and child links between them. Both
 * initialize overloads walk a tree with a stack of their own and pass each entity through build,
 * which adds it and then introduces it if its source was introduced. The order matters: an entity
 * must be added before it is introduced, and the first one built becomes the playmat, without
 * which no introduction succeeds. A derived mirror joins in through createEntity, add and
 * introduce; SimpleEntities uses them to configure entities and to seat players.
 */
#include "match/entities/entities.h"

#include <algorithm>

#include "core/text/format.h"
#include "core/text/string_util.h"
#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "data/composition/name_data.h"
#include "engine/base/exceptions.h"
#include "engine/base/log.h"

namespace kvr::match {

using data::EntityPtr;

namespace {

std::string nameAttribute(const data::IHasAttributes& attributes) {
    const auto name = attributes.GetAttribute(data::CoreAttributes::Name)->Value();
    return name ? name->ID() : "";
}

/// An entity is named for a pile by its `Name` attribute, or else by its own name.
bool isNamed(const data::EntityComponent& entity, const std::string& pile) {
    const auto name = entity.GetAttribute(data::RVAttributes::Name)->Value();
    if (name && name->ID() == pile) return true;
    // Reached also when the attribute holds a different name, so one entity can answer to two
    // names.
    return entity.EntityName() == pile;
}

EntityPtr childNamed(const EntityPtr& parent, const std::string& pile) {
    if (!parent) return nullptr;
    // Only direct children are searched, and the first match in child order wins.
    for (const EntityPtr& child : parent->Children()) {
        if (child && isNamed(*child, pile)) return child;
    }
    return nullptr;
}

}  // namespace

const EntityPtr& Entities::operator[](const core::EntityID& id) const {
    const EntityPtr* entity = all.TryGetValue(id);
    if (!entity) throw engine::KeyNotFoundException(core::Format("The entity {0} is not in the mirror.", id));
    return *entity;
}

bool Entities::TryGetValue(const core::EntityID& id, EntityPtr& entity) const {
    const EntityPtr* found = all.TryGetValue(id);
    // A miss overwrites the caller's pointer with null, so callers may test either the result or
    // the pointer.
    entity = found ? *found : nullptr;
    return found != nullptr;
}

EntityPtr Entities::Add(const core::EntityID& id, const std::optional<core::AccountID>& owner,
                        const std::optional<core::EntityID>& parentID, std::optional<int> position) {
    EntityPtr parent;
    // An unknown parent leaves this null. That is an error only for a new entity; one that exists
    // already is returned where it stands.
    if (parentID) TryGetValue(*parentID, parent);
    if (const EntityPtr* existing = all.TryGetValue(id)) {
        // A different owner is only logged: the entity keeps the owner it was first added with.
        if ((*existing)->OwningPlayerID != owner) {
            engine::Log::Error(core::Format("Duplicate add of entity {0} has mismatched owningPlayerID: {1} {2}", id,
                                            (*existing)->OwningPlayerID, owner));
        }
        if (parent) parent->AddChild(*existing, position);
        return *existing;
    }
    // Checked before anything is created, so a failed add leaves neither a map entry nor a loose
    // entity.
    if (parentID && !parent) throw engine::KeyNotFoundException(core::Format("Non-existent parent: {0}", *parentID));

    // The new entity is not attached yet, so its parent is passed along for createEntity to judge
    // its place by.
    const EntityPtr entity = createEntity(id, owner, parent);
    if (parent) parent->AddChild(entity, position);
    all.SetAt(id, entity);
    // By now the entity is in the map and under its parent, so the hook can rely on both.
    add(entity);
    return entity;
}

EntityPtr Entities::Introduce(const std::optional<core::EntityID>& id, const std::optional<std::string>& name,
                              const data::IHasAttributes* attributes) {
    if (!id) throw engine::ArgumentNullException("id");
    if (!name) throw engine::ArgumentNullException("name");
    if (!attributes) throw engine::ArgumentNullException("attributes");
    const EntityPtr* entity = all.TryGetValue(*id);
    if (!entity) {
        throw engine::InvalidOperationException(
            core::Format("Entity {0} introduced before it was added. Name: {1}", *id, nameAttribute(*attributes)));
    }
    // The root passes this check for its own introduction, because build sets Playmat between the
    // add and the introduction.
    if (!Playmat) {
        throw engine::InvalidOperationException(core::Format(
            "Introduction of {0} before Playmat introduction! Name: {1}", *id, nameAttribute(*attributes)));
    }
    (*entity)->Introduce(name, *attributes);
    // Runs after the entity has received its name and attributes, so the hook sees it introduced.
    introduce(*entity, *attributes);
    return *entity;
}

void Entities::Remove(const core::EntityID& id) {
    EntityPtr entity;
    if (!TryGetValue(id, entity)) return;
    // Depth first, without recursion: each child's children leave before the child.
    std::vector<std::pair<EntityPtr, bool>> pending;
    // The entity itself stays off the stack, since it alone must also be detached from a parent
    // that remains. If A has children B and C, and B has child D, the entities leave the map in
    // the order C, D, B, A.
    for (const EntityPtr& child : entity->Children().ToArray()) pending.emplace_back(child, false);
    while (!pending.empty()) {
        auto& [next, expanded] = pending.back();
        if (!expanded) {
            expanded = true;
            // A copy of the pointer, because the pushes below may reallocate the stack and leave
            // the reference to its top dangling. The expanded flag is set before them for the same
            // reason.
            const EntityPtr parent = next;
            for (const EntityPtr& child : parent->Children().ToArray()) pending.emplace_back(child, false);
            continue;
        }
        // Copied before the pop destroys the stack's own pointer; the entity is still needed for
        // its id and its children.
        const EntityPtr done = next;
        pending.pop_back();
        all.Remove(done->EntityID);
        done->RemoveAllChildren();
    }
    entity->RemoveAllChildren();
    if (const EntityPtr parent = entity->Parent()) parent->RemoveChild(entity);
    all.Remove(id);
}

void Entities::MapEntityID(const core::EntityID& oldID, const core::EntityID& newID) {
    EntityPtr old;
    if (!TryGetValue(oldID, old)) {
        throw engine::KeyNotFoundException(
            core::Format("Cannot remap EntityID {0} to {1} as it does not exist!", oldID, newID));
    }
    const EntityPtr parent = old->Parent();
    // The new entity is added under the old one's parent, so a root has nowhere to be remapped to.
    if (!parent) throw engine::InvalidOperationException(core::Format("Cannot remap the root {0}.", oldID));
    // Passing the old entity's index gives the new one its place among the siblings.
    const EntityPtr renamed = Add(newID, old->OwningPlayerID, parent->EntityID, parent->Children().IndexOf(old));
    // An entity that was never introduced stays so under its new id.
    if (old->Introduced()) {
        const data::ReadOnlyAttributes attributes = old->AsReadOnly();
        Introduce(newID, old->EntityName(), &attributes);
    }
    // The children must move before the removal below, which takes everything still under the old
    // entity out of the mirror. The array keeps the walk steady while children change parents.
    for (const EntityPtr& child : old->Children().ToArray()) renamed->AddChild(child);
    Remove(oldID);
}

void Entities::ModifyAttribute(const core::EntityID& id, const data::IAttribute& attribute) {
    EntityPtr entity;
    if (!TryGetValue(id, entity)) {
        engine::Log::Warning(core::Format("Cannot modify attribute {0} to value {1} on entity {2}", attribute.Name(),
                                          attribute.ValueAsString(), id));
    } else if (!entity->Introduced()) {
        engine::Log::Warning(core::Format("Attribute modified before entity introduced: {0}", attribute.Name()));
    } else {
        entity->ModifyAttribute(attribute);
    }
}

void Entities::RemoveAttribute(const core::EntityID& id, const data::IAttributeDefinition& definition) {
    EntityPtr entity;
    if (!TryGetValue(id, entity)) {
        engine::Log::Warning(core::Format("Cannot remove attribute {0} on entity {1}", definition.Key(), id));
    } else if (!entity->Introduced()) {
        engine::Log::Warning(core::Format("Attribute removed before entity introduced: {0}", definition.Key()));
    } else {
        entity->RemoveAttribute(definition);
    }
}

void Entities::ResetAttributes(const core::EntityID& id) {
    EntityPtr entity;
    // Unlike the two methods above, this one treats an unknown id as an error, and it also resets
    // an entity that has not been introduced.
    if (!TryGetValue(id, entity)) {
        throw engine::KeyNotFoundException(
            core::Format("Cannot reset attributes. Entity of id [{0}] does not exist.", id));
    }
    entity->ResetAttributes();
}

EntityPtr Entities::GetPlaymatPileFromPath(const std::string& path) const {
    // The path is taken as a plain pile name here; a mirror with a richer notion of paths can
    // override this.
    return GetPlaymatPile(path);
}

EntityPtr FindPlaymatPile(const Entities& entities, const std::string& path) {
    // Only a missing pile becomes null; any other exception goes on to the caller.
    try {
        return entities.GetPlaymatPileFromPath(path);
    } catch (const engine::KeyNotFoundException&) {
        return nullptr;
    }
}

void Entities::initialize(const data::EntityComponent& entity) {
    // The top entity goes first, because each child is attached to a copy that must already be in
    // this mirror.
    copy(entity);
    // Without recursion, since moves may have nested the other mirror to any depth: each child is copied after its
    // parent and with its own children before its next sibling.
    std::vector<std::pair<EntityPtr, EntityPtr>> pending;
    const auto copyChildrenOf = [&](const data::EntityComponent& source, const EntityPtr& copied) {
        const std::vector<EntityPtr> children = source.Children().ToArray();
        // Pushed in reverse because the stack gives back the last one first: children 1, 2, 3 are
        // pushed as 3, 2, 1 and so copied as 1, 2, 3.
        for (auto child = children.rbegin(); child != children.rend(); ++child) pending.emplace_back(*child, copied);
    };
    copyChildrenOf(entity, (*this)[entity.EntityID]);
    while (!pending.empty()) {
        const auto [child, parent] = std::move(pending.back());
        pending.pop_back();
        copy(*child);
        const EntityPtr copied = (*this)[child->EntityID];
        parent->AddChild(copied);
        copyChildrenOf(*child, copied);
    }
}

void Entities::build(const core::EntityID& id, const std::optional<core::AccountID>& owner,
                     const std::optional<core::EntityID>& parentID, bool introduced,
                     const std::optional<std::string>& name, const data::IHasAttributes& attributes) {
    const EntityPtr added = Add(id, owner, parentID);
    // Must come before the introduction, which throws while there is no playmat. Later entities
    // leave it alone.
    if (!Playmat) Playmat = added;
    if (introduced) Introduce(id, name, &attributes);
}

void Entities::initialize(const net::SerializedEntity& entity) {
    // Without recursion, since a game state holds the mirror at whatever depth moves have nested it: each entity is
    // built after its parent and with its own children before its next sibling.
    std::vector<const net::SerializedEntity*> pending{&entity};
    // An empty set costs an allocation, and nearly every entity of a game state brings its own.
    std::optional<data::ReadOnlyAttributes> none;
    while (!pending.empty()) {
        // Refers to the serialized entity and not to the stack slot, so it stays valid through the
        // pop and the pushes below.
        const net::SerializedEntity& next = *pending.back();
        pending.pop_back();
        if (!next.Attributes && !none) none.emplace();
        build(next.EntityID, next.OwningPlayerID, next.ParentID, next.Introduced(), next.EntityName,
              next.Attributes ? *next.Attributes : *none);
        if (next.Children.empty()) continue;
        // The entity itself has been built by now; only its children, and all below them, are left
        // out.
        if (!next.Introduced()) {
            engine::Log::Error(core::Format("Unintroduced entity '{0}' has children: {1}!", next.EntityID,
                                            core::StringUtil::JoinString(next.Children, ", ")));
            continue;
        }
        for (auto child = next.Children.rbegin(); child != next.Children.rend(); ++child) {
            if (*child) pending.push_back(child->get());
        }
    }
}

void Entities::copy(const data::EntityComponent& entity) {
    // A source without a parent is built as a root; any other names its parent by id, which must
    // be in this mirror already.
    const EntityPtr parent = entity.Parent();
    build(entity.EntityID, entity.OwningPlayerID, parent ? std::optional(parent->EntityID) : std::nullopt,
          entity.Introduced(), entity.EntityName(), entity.AsReadOnly());
}

std::shared_ptr<SimpleEntities> SimpleEntities::Create(std::vector<core::AccountID> playerAccounts,
                                                       const net::SerializedEntity& playmat,
                                                       std::shared_ptr<ISimpleEntityConfigurator> configurator) {
    auto entities = std::make_shared<SimpleEntities>(std::move(playerAccounts), std::move(configurator));
    entities->initialize(playmat);
    return entities;
}

// Players is sized from the PlayerAccounts member, as the parameter has been moved from by then.
// This relies on PlayerAccounts being declared before Players.
SimpleEntities::SimpleEntities(std::vector<core::AccountID> playerAccounts,
                               std::shared_ptr<ISimpleEntityConfigurator> configurator)
    : PlayerAccounts(std::move(playerAccounts)),
      Players(PlayerAccounts.size()),
      configurator(std::move(configurator)) {}

EntityPtr SimpleEntities::GetPlayerByIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Players.size()) {
        throw engine::ArgumentOutOfRangeException(core::Format("There is no player {0}.", index));
    }
    // Null for a valid seat whose player has not been introduced yet.
    return Players[static_cast<std::size_t>(index)];
}

EntityPtr SimpleEntities::GetPlayerPile(int index, const std::string& pile) const {
    // A seat past the last is one that this match has not got; a negative one is no seat at all.
    if (index < 0) throw engine::ArgumentOutOfRangeException(core::Format("There is no player {0}.", index));
    // With two accounts, index 2 gives null and -1 throws; index 1 gives null until its player is
    // introduced, and after that throws if the player has no such pile.
    if (static_cast<std::size_t>(index) >= Players.size()) return nullptr;
    const EntityPtr& player = Players[static_cast<std::size_t>(index)];
    if (!player) return nullptr;
    if (EntityPtr found = childNamed(player, pile)) return found;
    throw engine::InvalidOperationException("Sequence contains no matching element");
}

EntityPtr SimpleEntities::GetPlaymatPile(const std::string& pile) const {
    // A missing playmat also finds nothing, so a lookup before the mirror is built throws the same
    // exception as an unknown pile.
    if (EntityPtr found = childNamed(Playmat, pile)) return found;
    throw engine::KeyNotFoundException("Couldn't find a playmat pile named " + pile);
}

int SimpleEntities::GetPlayerIndexForAccountID(const core::AccountID& account) const {
    const auto seat = std::ranges::find(PlayerAccounts, account);
    // If an account is listed twice, its first seat is the answer.
    return seat == PlayerAccounts.end() ? -1 : static_cast<int>(seat - PlayerAccounts.begin());
}

EntityPtr SimpleEntities::createEntity(const core::EntityID& id, const std::optional<core::AccountID>& owner,
                                       const EntityPtr& parent) {
    // The entity that the composition hands back keeps the composition alive.
    const data::DataCompositionPtr composition = data::DataComposition::Create();
    composition->Reserve(2);
    const EntityPtr entity = composition->Add(std::make_shared<data::EntityComponent>(id, owner));
    composition->Add(std::make_shared<data::NameData>(entity->GetAttribute(data::RVAttributes::Name)));
    if (configurator) {
        // The place in the tree picks the call: no parent means the playmat, an owned entity
        // directly under the root is a player, and the rest are plain entities. An owned card in a
        // player's pile is plain, since its parent has a parent of its own.
        if (!parent) {
            configurator->ConfigurePlaymat(entity);
        } else if (owner && !parent->Parent()) {
            configurator->ConfigurePlayer(entity, GetPlayerIndexForAccountID(*owner));
        } else {
            configurator->ConfigureEntity(entity);
        }
    }
    // Recorded before the entity is attached or in the main map; add later writes the same entry
    // again.
    AllEntities[id] = entity;
    return entity;
}

void SimpleEntities::add(const EntityPtr& entity) {
    AllEntities[entity->EntityID] = entity;
}

void SimpleEntities::introduce(const EntityPtr& entity, const data::IHasAttributes& /*attributes*/) {
    // Only direct children of the playmat can take a seat; the playmat itself, having no parent,
    // stops here too.
    if (!Playmat || entity->Parent() != Playmat) return;
    for (std::size_t seat = 0; seat < PlayerAccounts.size(); ++seat) {
        // An entity without an owner matches no account. The loop does not stop at a match, so an
        // account listed twice fills both seats.
        if (entity->OwningPlayerID != PlayerAccounts[seat]) continue;
        // A later introduction for the same account replaces the earlier entity in the seat.
        Players[seat] = entity;
        PlayersByAccountID[PlayerAccounts[seat]] = entity;
    }
}

}  // namespace kvr::match
