/*
 * Finds the adjustment for the platform in use and applies it to the component's own object.
 */
#include "ui/platform/platform_adjusters.h"

namespace kvr::ui {

using namespace engine;

void PlatformDependentAdjuster::Describe(Type<PlatformDependentAdjuster>& type) {
    type.Base<Component>().Operation("SetTransformFromPlatformAdjustment",
                                     &PlatformDependentAdjuster::SetTransformFromPlatformAdjustment);
}

void PlatformDependentAdjuster::SetTransformFromPlatformAdjustment() {
    // The table may have nothing that fits; the object then keeps its values.
    if (const PlatformDependentAdjustment* adjustment = Adjustments.Current())
        adjustment->ApplyAdjustment(sceneObject());
}

}  // namespace kvr::ui
