#pragma once

#include "engine/events/event_system.h"

/// The events that one pointer's record gives rise to, once its position and ray cast are up to date.
namespace kvr::input::PointerSteps {

/// Sends exit and enter to the objects that differ between the entered object's line of parents and the target's.
void Hover(engine::PointerEventData& pointer, engine::Ref<engine::SceneObject> target);
void Press(engine::PointerEventData& pointer);
/// Up, then a click or a drop, then the end of a drag.
void Release(engine::PointerEventData& pointer);
void Drag(engine::PointerEventData& pointer, float threshold);

}  // namespace kvr::input::PointerSteps
