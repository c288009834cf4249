/*
 * Fills a catalogue that maps ids to archetypes, places new entities under a parent, and keeps the
 * process's current catalogue in global state. The map must be filled, as Configure does, before
 * an entity is created by id.
 */
#include "rules/base/archetypes.h"

#include "engine/base/global.h"

namespace kvr::rules {
namespace {

struct Current {
    std::shared_ptr<Archetypes> archetypes;
};

}  // namespace

void Archetypes::Configure() {
    for (const ArchetypePtr& archetype : AllArchetypes()) archetypes.Add(archetype->ArchetypeID(), archetype);
}

EntityPtr Archetypes::CreateEntity(const MatchPtr& match, const core::ArchetypeID& archetypeID, const EntityPtr& parent,
                                   const PlayerEntityPtr& player, int positionInParent) {
    return CreateEntity(match, Get(archetypeID), parent, player, positionInParent);
}

EntityPtr Archetypes::CreateEntity(const MatchPtr& match, const ArchetypePtr& archetype, const EntityPtr& parent,
                                   const PlayerEntityPtr& player, int positionInParent) {
    auto entity = Entity::Make<Entity>(match, player, archetype, "");
    // Only -1 appends; any other value, a negative one included, is passed on as an index.
    if (positionInParent == -1) return entity->MoveTo(parent);
    return entity->MoveTo(parent, positionInParent);
}

namespace ArchetypesSingleton {

void setArchetypes(std::shared_ptr<Archetypes> archetypes) {
    // Replaces the earlier catalogue; passing null leaves none set.
    engine::Global<Current>::Get().archetypes = std::move(archetypes);
}

std::shared_ptr<Archetypes> getArchetypes() {
    return engine::Global<Current>::Get().archetypes;
}

}  // namespace ArchetypesSingleton
}  // namespace kvr::rules
