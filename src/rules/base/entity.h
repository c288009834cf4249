#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "data/attributes/object_attributes.h"
#include "rules/base/action.h"

namespace kvr::net {
struct SerializedEntity;
}

namespace kvr::rules {

class Archetype;
class PlayerEntity;
using PlayerEntityPtr = std::shared_ptr<PlayerEntity>;
using EntityList = std::vector<EntityPtr>;

/// Anything of a match that has attributes: cards, piles, players, abilities, triggers, the playmat. Entities form
/// one tree per match and read every attribute that they do not set themselves from their archetype.
///
/// An entity is made in two steps, by `Make`: its constructor, then its entry into the match, which also rebuilds the
/// children of a serialised one. Back pointers (match, parent, owner) are weak; children are held.
class Entity : public data::ObjectAttributes, public std::enable_shared_from_this<Entity> {
public:
    template <class T, class... Args>
    static std::shared_ptr<T> Make(Args&&... args) {
        auto entity = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<Entity&>(*entity).created();
        return entity;
    }

    Entity(const MatchPtr& match, const PlayerEntityPtr& owningPlayer, std::shared_ptr<const Archetype> archetype,
           std::string name);
    Entity(const MatchPtr& match, std::string name) : Entity(match, nullptr, nullptr, std::move(name)) {}
    /// Rebuilds an entity and, as it enters the match, its children; see `Match::CreateEntity`.
    Entity(std::shared_ptr<const net::SerializedEntity> record, const MatchPtr& match, const EntityPtr& parent);
    /// Takes over the other's id, place, owner and very child list, whose entries it becomes the parent of, and a copy
    /// of its attributes as its own. The match's entity map and the parent's children still name the other: the caller
    /// replaces those entries when it needs them.
    Entity(Entity& other, std::string name);

    virtual std::shared_ptr<const Archetype> GetArchetype() const { return nullptr; }
    /// Leaves the old parent and enters the new one's children at that position; with no new parent it becomes a
    /// root. A position outside the new list throws `ArgumentOutOfRangeException` and changes nothing.
    virtual EntityPtr MoveTo(const EntityPtr& newParent, int positionInParent);
    virtual EntityPtr MoveTo(const EntityPtr& newParent);
    /// With all below it. Throws `InvalidOperationException` for an entity that is its own ancestor or descendant,
    /// or below a circle of others.
    std::shared_ptr<net::SerializedEntity> Serialize();

    /// Sets the parent without touching any child list.
    void ForceParent(const EntityPtr& parent) { Parent = parent; }
    /// These change the child list only.
    void AddChild(const EntityPtr& child) { children->push_back(child); }
    void AddChild(const EntityPtr& child, int position);
    void RemoveChild(const EntityPtr& child);
    /// On this entity and all below it.
    void SetPlayer(const PlayerEntityPtr& player);

    const EntityList& Children() const { return *children; }
    EntityList& Children() { return *children; }
    /// This entity, then those below it, depth first.
    EntityList Descendents();
    EntityPtr GetChild(const std::string& childName) const;
    /// Throws `ArgumentOutOfRangeException`.
    EntityPtr ChildAt(int index) const;

    /// Reorders the children now, with a seed from the match's selection draws; the action tells the clients.
    ActionPtr Shuffle();

    /// The localization key of its name, computed once.
    const std::string& EntityName();
    virtual std::string ToString() const;

    MatchPtr Match() const { return match.lock(); }
    EntityPtr GetParent() const { return Parent.lock(); }
    PlayerEntityPtr GetOwningPlayer() const { return OwningPlayer.lock(); }

    std::weak_ptr<PlayerEntity> OwningPlayer;
    std::string Name;
    std::weak_ptr<Entity> Parent;
    core::EntityID EntityID = core::EntityID::New();

protected:
    /// Enters the match and builds the children of a record; derived classes finish their set-up after it.
    virtual void created();
    /// Called on each entity as it is written, before its attributes are read.
    virtual void beforeSerialize() {}
    /// Whether it was rebuilt from a record.
    bool rebuilt() const { return record != nullptr; }

    std::weak_ptr<rules::Match> match;
    std::shared_ptr<EntityList> children = std::make_shared<EntityList>();

private:
    void serializeInto(net::SerializedEntity& record, std::vector<const Entity*>& path);

    std::shared_ptr<const net::SerializedEntity> record;
    /// Made by the copying constructor.
    bool copied = false;
    std::optional<std::string> entityName;
};

/// A stack of cards.
class Pile : public Entity {
public:
    /// Named by a localizable text of `name`, and placed last among the owning player's children.
    Pile(const MatchPtr& match, std::string name, const PlayerEntityPtr& owningPlayer = nullptr);
    Pile(std::shared_ptr<const net::SerializedEntity> record, const MatchPtr& match, const EntityPtr& parent)
        : Entity(std::move(record), match, parent) {}

protected:
    void created() override;
};

}  // namespace kvr::rules
