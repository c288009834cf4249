/*
 * Makes the geometry components known to the engine's type registry in one call.
 */
#include "ui/geometry/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/geometry/rect_transform_bounds.h"
#include "ui/geometry/screen_borders.h"

namespace kvr::ui {

using namespace engine;

void RegisterGeometryTypes() {
    Types::Register<BehaviourScreenBorders, RectTransformBounds, RectTransformBoxColliderSync>();
}

}  // namespace kvr::ui
