#pragma once

#include <memory>
#include <vector>

#include "core/ids/id_kinds.h"
#include "data/attributes/object_attributes.h"
#include "engine/base/ordered_map.h"
#include "rules/base/entity.h"

namespace kvr::rules {

/// The static definition of a kind of card or piece, from which its entities read their attributes.
class Archetype : public data::ObjectAttributes, public std::enable_shared_from_this<Archetype> {
public:
    virtual core::ArchetypeID ArchetypeID() const { return randomArchetypeID; }
    virtual EntityPtr Build(const MatchPtr& match, const PlayerEntityPtr& owner, const EntityPtr& parent) = 0;

private:
    core::ArchetypeID randomArchetypeID = core::ArchetypeID::New();
};

using ArchetypePtr = std::shared_ptr<const Archetype>;

/// An edition's catalogue of archetypes.
class Archetypes {
public:
    virtual ~Archetypes() = default;

    virtual std::vector<ArchetypePtr> AllArchetypes() = 0;
    /// Enters every archetype; one whose id is there already throws `ArgumentException`.
    virtual void Configure();
    virtual EntityPtr CreateEntity(const core::ArchetypeID& archID, const MatchPtr& match,
                                   const PlayerEntityPtr& player, const EntityPtr& parent) = 0;
    virtual EntityPtr CreateEntity(const ArchetypePtr& archetype, const MatchPtr& match, const PlayerEntityPtr& player,
                                   const EntityPtr& parent) = 0;
    virtual EntityPtr DeserializeEntity(const core::ArchetypeID& archID,
                                        std::shared_ptr<const net::SerializedEntity> record, const MatchPtr& match,
                                        const EntityPtr& parent) = 0;
    virtual EntityList CreateEntities(const ArchetypePtr& archetype, const MatchPtr& match,
                                      const PlayerEntityPtr& player, const EntityPtr& parent, int count) = 0;
    virtual EntityList CreateEntities(const core::ArchetypeID& archID, const MatchPtr& match,
                                      const PlayerEntityPtr& player, const EntityPtr& parent, int count) = 0;

    /// Throws `KeyNotFoundException` for an unknown id.
    ArchetypePtr Get(const core::ArchetypeID& archetypeID) const { return archetypes.at(archetypeID); }
    bool HasKey(const core::ArchetypeID& archetypeID) const { return archetypes.contains(archetypeID); }
    EntityPtr CreateEntity(const MatchPtr& match, const core::ArchetypeID& archetypeID, const EntityPtr& parent,
                           const PlayerEntityPtr& player, int positionInParent);

    /// A plain entity of that archetype, appended to the parent at -1, else inserted at that index.
    static EntityPtr CreateEntity(const MatchPtr& match, const ArchetypePtr& archetype, const EntityPtr& parent,
                                  const PlayerEntityPtr& player, int positionInParent);

protected:
    engine::OrderedMap<core::ArchetypeID, ArchetypePtr> archetypes;
};

/// The process's current catalogue.
namespace ArchetypesSingleton {
void setArchetypes(std::shared_ptr<Archetypes> archetypes);
/// Null before one is set.
std::shared_ptr<Archetypes> getArchetypes();
}  // namespace ArchetypesSingleton

}  // namespace kvr::rules
