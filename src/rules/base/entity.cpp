/*
 * Builds, links, walks and writes out the tree of entities of a match. An entity is constructed
 * first and then goes through `created`, which enters a new or rebuilt one in the match's map and,
 * for a record, makes the children through `Match::CreateEntity`, level by level. A link has two
 * sides, the child's weak parent pointer and the parent's child list: the moves update both, the
 * list methods only the list. `Serialize` goes the other way and turns the tree into nested
 * records.
 */
#include "rules/base/entity.h"

#include <algorithm>
#include <unordered_set>

#include "core/collections/list_util.h"
#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "net/records/entity_messages.h"
#include "net/records/serialized_game_state.h"
#include "rules/base/archetypes.h"
#include "rules/base/match.h"
#include "rules/base/message_action.h"
#include "rules/base/player_entity.h"

namespace kvr::rules {
namespace {

data::SerializableAttributes attributesOf(const net::SerializedEntity& record) {
    return record.Attributes ? data::SerializableAttributes(*record.Attributes) : data::SerializableAttributes();
}

// `seen` is shared by the whole walk, so a repeated id is found across branches as well as among
// siblings. Without this check the second entity would quietly replace the first in the match's
// map, which is keyed by id.
void checkDistinctIDs(const net::SerializedEntity& record, std::unordered_set<core::EntityID>& seen) {
    if (!seen.insert(record.EntityID).second) {
        throw engine::FormatException("The state names the entity " + record.EntityID.ToString() + " twice");
    }
    for (const auto& child : record.Children) {
        // The recursion dereferences the child, so an empty pointer has to become a format error
        // first.
        if (!child) throw engine::FormatException("The state holds an empty child of " + record.EntityID.ToString());
        checkDistinctIDs(*child, seen);
    }
}

// `count` is itself an allowed position and means the end of the list.
void throwOutOfRange(int position, std::size_t count) {
    throw engine::ArgumentOutOfRangeException("Index " + std::to_string(position) +
                                              " was out of range. Must be non-negative and at most " +
                                              std::to_string(count) + ". Parameter name: index");
}

[[noreturn]] void throwOwnAncestor(const Entity& entity) {
    throw engine::InvalidOperationException("Serializing Entity " + entity.Name + " that is it's own ancestor");
}

}  // namespace

Entity::Entity(const MatchPtr& match, const PlayerEntityPtr& owningPlayer, std::shared_ptr<const Archetype> archetype,
               std::string name)
    : ObjectAttributes(std::move(archetype)), OwningPlayer(owningPlayer), Name(std::move(name)), match(match) {}

// `record` is declared after the other members, so it is initialized last and the others can still
// read `givenRecord` before it is moved away. The body has to use `record` for the same reason.
Entity::Entity(std::shared_ptr<const net::SerializedEntity> givenRecord, const MatchPtr& match, const EntityPtr& parent)
    : ObjectAttributes(attributesOf(*givenRecord)),
      Name(givenRecord->EntityName.value_or("")),
      Parent(parent),
      EntityID(givenRecord->EntityID),
      match(match),
      record(std::move(givenRecord)) {
    // A given parent wins over the id in the record. The id is looked up among the entities
    // already entered, so an unknown one leaves this entity without a parent.
    if (!parent && record->ParentID && match) {
        if (const EntityPtr* named = match->Entities.TryGet(*record->ParentID)) Parent = *named;
    }
}

Entity::Entity(Entity& other, std::string name)
    : ObjectAttributes(data::SerializableAttributes(other.SerializeAttributes().Attributes())),
      OwningPlayer(other.OwningPlayer),
      Name(std::move(name)),
      Parent(other.Parent),
      EntityID(other.EntityID),
      match(other.match),
      children(other.children),
      copied(true) {}

// Kept apart from the constructors because `shared_from_this` works only once a shared pointer
// owns the object.
void Entity::created() {
    const MatchPtr owner = Match();
    const EntityPtr self = shared_from_this();
    if (!record) {
        // A copy has the id of its source, so an insert here would displace the source in the map.
        if (owner && !copied) owner->Entities.insert_or_assign(EntityID, self);
        // The copying constructor took over a child list whose entries still name the other entity.
        for (const EntityPtr& child : *children) child->Parent = self;
        return;
    }
    const EntityPtr parent = GetParent();
    // One walk from the top covers all records below it, so an entity whose parent was itself
    // rebuilt does not repeat the check.
    if (!parent || !parent->record) {
        std::unordered_set<core::EntityID> seen;
        checkDistinctIDs(*record, seen);
    }
    if (!owner) throw engine::InvalidOperationException("An entity is rebuilt without a match");
    // Entered before the children are made, so that code running for a child can already find its
    // parent by id.
    owner->Entities.insert_or_assign(EntityID, self);
    for (const auto& childRecord : record->Children) {
        EntityPtr child = owner->CreateEntity(childRecord, owner, self);
        if (!child) throw engine::FormatException("The match made no entity of " + childRecord->EntityID.ToString());
        children->push_back(std::move(child));
    }
}

EntityPtr Entity::MoveTo(const EntityPtr& newParent, int positionInParent) {
    const EntityPtr self = shared_from_this();
    const EntityPtr oldParent = GetParent();
    if (newParent) {
        // The position counts in the new parent's list as it is once this entity has left it.
        std::size_t count = newParent->children->size();
        // For children A, B, C, moving A within the parent allows positions 0 to 2, and 2 gives B,
        // C, A. The list is searched because `ForceParent` can name a parent that does not hold
        // this entity; then nothing leaves the list and its full size stays the limit.
        if (oldParent == newParent && std::ranges::find(*newParent->children, self) != newParent->children->end()) {
            --count;
        }
        if (positionInParent < 0 || static_cast<std::size_t>(positionInParent) > count) {
            throwOutOfRange(positionInParent, count);
        }
    }
    // The removal has to precede the insert, since the position was checked against the list
    // without this entity.
    if (oldParent) oldParent->RemoveChild(self);
    if (newParent) newParent->AddChild(self, positionInParent);
    Parent = newParent;
    return self;
}

EntityPtr Entity::MoveTo(const EntityPtr& newParent) {
    const EntityPtr self = shared_from_this();
    if (const EntityPtr oldParent = GetParent()) oldParent->RemoveChild(self);
    if (newParent) newParent->AddChild(self);
    Parent = newParent;
    return self;
}

void Entity::AddChild(const EntityPtr& child, int position) {
    if (position < 0 || static_cast<std::size_t>(position) > children->size()) {
        throwOutOfRange(position, children->size());
    }
    children->insert(children->begin() + position, child);
}

// Compares pointers, not ids. A child that is not in the list is no error, which the moves rely on
// after `ForceParent`.
void Entity::RemoveChild(const EntityPtr& child) {
    const auto found = std::ranges::find(*children, child);
    if (found != children->end()) children->erase(found);
}

void Entity::SetPlayer(const PlayerEntityPtr& player) {
    // The whole list is collected before the first owner is written, so a circle throws with no
    // owner changed.
    for (const EntityPtr& entity : Descendents()) entity->OwningPlayer = player;
}

// Walks with its own stack instead of recursion. The last entry pushed is visited first, so
// children are pushed in reverse: a root with A and B, where A holds A1, gives root, A, A1, B.
EntityList Entity::Descendents() {
    EntityList walked;
    std::unordered_set<const Entity*> seen;
    std::vector<EntityPtr> pending{shared_from_this()};
    while (!pending.empty()) {
        EntityPtr next = std::move(pending.back());
        pending.pop_back();
        // Any second arrival throws, also for an entity that merely sits in two child lists;
        // without the test a circle would never end.
        if (!seen.insert(next.get()).second) {
            throw engine::InvalidOperationException("Entity " + next->Name + " is below itself");
        }
        std::ranges::copy(std::views::reverse(*next->children), std::back_inserter(pending));
        walked.push_back(std::move(next));
    }
    return walked;
}

EntityPtr Entity::GetChild(const std::string& childName) const {
    const auto found =
        std::ranges::find_if(*children, [&](const EntityPtr& child) { return child->Name == childName; });
    return found == children->end() ? nullptr : *found;
}

EntityPtr Entity::ChildAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= children->size()) {
        throw engine::ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than the size of the collection. Parameter "
            "name: index");
    }
    return (*children)[static_cast<std::size_t>(index)];
}

ActionPtr Entity::Shuffle() {
    const MatchPtr owner = Match();
    if (!owner) throw engine::InvalidOperationException("Entity " + Name + " belongs to no match");
    // Takes one draw as the seed, whatever the number of children. `GetNextSelectionCounter` draws
    // from the same generator, so the order of shuffles and choices affects both.
    core::ListUtil::Shuffle(*children, 0, owner->SelectionRandom.Next());
    auto shuffled = std::make_shared<net::Shuffled>();
    shuffled->EntityID = EntityID;
    return ActionDecorators::Send(std::move(shuffled), owner, true, false);
}

// The first call fixes the result; later changes to the name attribute do not show here. Without
// that attribute the call also writes `Name` into the entity's attributes.
const std::string& Entity::EntityName() {
    if (entityName) return *entityName;
    const auto name = GetAttributeValue(data::CoreAttributes::Name, nullptr);
    if (name) {
        entityName = name->ID();
    } else {
        entityName = Name;
        SetAttribute(data::CoreAttributes::Name, std::make_shared<core::LocalizableText>(Name));
    }
    return *entityName;
}

std::string Entity::ToString() const {
    const auto name = GetAttributeValue(data::CoreAttributes::Name, nullptr);
    return Name + " [" + (name ? name->ToString() : "") + "]";
}

std::shared_ptr<net::SerializedEntity> Entity::Serialize() {
    // Any entity met twice closes a circle, whether or not this one is on it.
    std::unordered_set<const Entity*> met{this};
    // This check follows parent pointers, while `serializeInto` follows child lists. The two can
    // differ after `ForceParent`, so both are needed.
    for (EntityPtr above = GetParent(); above; above = above->GetParent()) {
        if (!met.insert(above.get()).second) throwOwnAncestor(*this);
    }
    auto serialized = std::make_shared<net::SerializedEntity>();
    std::vector<const Entity*> path;
    serializeInto(*serialized, path);
    return serialized;
}

// `path` holds only the entities between the start and this one, as each is popped on the way
// back. An entity in two separate branches is therefore written twice, and only one below itself
// throws.
void Entity::serializeInto(net::SerializedEntity& into, std::vector<const Entity*>& path) {
    if (std::ranges::find(path, this) != path.end()) throwOwnAncestor(*this);
    // Runs before the child list and the attributes are read, so what an override changes in
    // either is written.
    beforeSerialize();
    path.push_back(this);
    for (const EntityPtr& child : *children) {
        auto childRecord = std::make_shared<net::SerializedEntity>();
        child->serializeInto(*childRecord, path);
        into.Children.push_back(std::move(childRecord));
    }
    path.pop_back();
    into.Attributes = data::ReadOnlyAttributes(SerializeAttributes().Attributes());
    into.EntityID = EntityID;
    into.EntityName = Name;
    if (const PlayerEntityPtr owner = GetOwningPlayer()) into.OwningPlayerID = owner->AccountID;
    if (const EntityPtr parent = GetParent()) into.ParentID = parent->EntityID;
}

Pile::Pile(const MatchPtr& match, std::string name, const PlayerEntityPtr& owningPlayer)
    : Entity(match, owningPlayer, nullptr, name) {
    SetAttribute(data::RVAttributes::Name, std::make_shared<core::LocalizableText>(name));
}

void Pile::created() {
    Entity::created();
    // Comes after the base step, which enters the pile in the match. The constructor from a record
    // sets no owning player, so a rebuilt pile is not moved and keeps the place its record gives
    // it.
    if (const PlayerEntityPtr owner = GetOwningPlayer()) MoveTo(owner);
}

}  // namespace kvr::rules
