/*
 * Registers the effect units, their helper and the waypoint components with the engine's type
 * registry, each base before its derived types.
 */
#include "boardview/effects/register_types.h"

#include "boardview/effects/fx_helper.h"
#include "boardview/effects/view_effects.h"
#include "engine/types/type_registry.h"

namespace kvr::boardview {

void RegisterEffectTypes() {
    using engine::Types::Register;
    Register<FXUnit, FXUnitWithLabel, FXHelper>();
    Register<EntityZindle, SetTriggerZindle, SpawnEffectZindle>();
}

}  // namespace kvr::boardview
