/*
 * Registers the request for all abilities and its answer; the three change events stay out.
 */
#include "net/abilities/register_types.h"

#include "engine/types/type_registry.h"
#include "net/abilities/ability_messages.h"

namespace kvr::net {

void RegisterAbilityTypes() {
    engine::Types::Register<GetAllAbilitiesList, AllAbilitiesFound>();
}

}  // namespace kvr::net
