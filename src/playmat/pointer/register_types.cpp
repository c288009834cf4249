/*
 * Adds the two pointer components to the engine's type registry in one call.
 */
#include "playmat/pointer/register_types.h"

#include "engine/types/type_registry.h"
#include "playmat/pointer/click_and_drag.h"

namespace kvr::playmat {

void RegisterPointerTypes() {
    engine::Types::Register<ClickAndDragInputHandler, WuxClickAndDrag>();
}

}  // namespace kvr::playmat
