/*
 * Wraps a shared archetype table: reads hand entries out as data components, and writes cast them
 * back to archetypes first.
 */
#include "app/cheats/cheat_archetype_translator.h"

namespace kvr::app {

using namespace engine;

data::DataComponentPtr CheatArchetypeTranslator::TryGetValue(const core::ArchetypeID& id) const {
    const content::ArchetypePtr* archetype = source->TryGet(id);
    return archetype ? *archetype : nullptr;
}

void CheatArchetypeTranslator::Add(const core::ArchetypeID& id, const data::DataComponentPtr& component) {
    // The key is checked before the type, so a taken key is reported even for a wrong component.
    if (ContainsKey(id)) throw ArgumentException("The table has that archetype already.");
    Set(id, component);
}

void CheatArchetypeTranslator::Set(const core::ArchetypeID& id, const data::DataComponentPtr& component) {
    // A null component also casts to null and is refused.
    auto archetype = std::dynamic_pointer_cast<content::ArchetypeComponent>(component);
    if (!archetype) throw InvalidCastException("The table holds archetypes only.");
    source->insert_or_assign(id, std::move(archetype));
}

}  // namespace kvr::app
