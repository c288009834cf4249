/*
 * Registers Entity, Pile and PlayerEntity with the engine's type registry in one call.
 */
#include "rules/register_types.h"

#include "engine/types/type_registry.h"
#include "rules/base/player_entity.h"

namespace kvr::rules {

void RegisterTypes() {
    engine::Types::Register<Entity, Pile, PlayerEntity>();
}

}  // namespace kvr::rules
