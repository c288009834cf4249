/*
 * Hands the five final feature components to the engine's type registry; their shared base,
 * FeatureBehaviour, is not among them.
 */
#include "ui/features/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/features/feature_behaviours.h"

namespace kvr::ui {

void RegisterFeatureTypes() {
    engine::Types::Register<DisableFeatureButton, DisableFeatureValidator, DisabledFeatureTooltipChange,
                            EventsForFeatureState, FeatureSceneObject>();
}

}  // namespace kvr::ui
