/*
 * Recognises vertical swipes from raw touches, or from the left mouse button where touch is not
 * supported. A start position is remembered when a press begins in an allowed place, and having
 * one means that a swipe is being followed. Lifting the finger or button measures the swipe and
 * clears it.
 */
#include "input/gestures/touch_swipe_handler.h"

#include "engine/device/screen.h"
#include "engine/events/event_system.h"
#include "engine/input/input.h"

namespace kvr::input {

using namespace engine;

namespace {

// Empty space allows a swipe; otherwise one hit at any depth needs the marker component.
bool mayStartSwipe(Vector2 position) {
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(position, hits);
    return hits.empty() || std::ranges::any_of(hits, [](const RaycastResult& hit) {
               return static_cast<bool>(hit.object->GetComponent<TouchSwipeRaycastTarget>());
           });
}

}  // namespace

void TouchSwipeHandler::Describe(Type<TouchSwipeHandler>& type) {
    type.Base<Component>()
        .Field("onSwipe", &TouchSwipeHandler::onSwipe)
        .Field("minSwipeDistance", &TouchSwipeHandler::minSwipeDistance);
}

void TouchSwipeHandler::OnFrame() {
    Input::TouchSupported() ? followTouches() : followMouse();
}

void TouchSwipeHandler::followTouches() {
    for (const Touch& touch : Input::Touches()) {
        // A later finger that begins in an allowed place takes over the swipe from an earlier one.
        if (touch.phase == TouchPhase::Began && mayStartSwipe(touch.position)) {
            startPosition = touch.position;
            id = touch.fingerId;
        } else if (startPosition && touch.fingerId == id) {
            if (touch.phase == TouchPhase::Ended) checkSwipe(touch.position);
            // The next finger gets this one's id, and must not finish its swipe.
            if (touch.phase == TouchPhase::Canceled) startPosition.reset();
        }
    }
}

void TouchSwipeHandler::followMouse() {
    if (Input::MouseWentDown(0) && mayStartSwipe(Input::MousePosition())) {
        startPosition = Input::MousePosition();
    } else if (startPosition && Input::MouseWentUp(0)) {
        checkSwipe(Input::MousePosition());
    }
}

// Needs a start position, which both callers check.
void TouchSwipeHandler::checkSwipe(Vector2 end) {
    // The exchange clears the start even when the swipe proves too short. The rise is a share of
    // the screen's height: from y 200 to 500 on 1000 pixels is 0.3, and sideways movement is
    // ignored.
    const float risen = (end.y - std::exchange(startPosition, std::nullopt)->y) / static_cast<float>(Screen::Height());
    if (minSwipeDistance < std::abs(risen)) onSwipe.Raise(risen > 0 ? SwipeDirection::Up : SwipeDirection::Down);
}

}  // namespace kvr::input
