/*
 * Keeps the touches of one gesture with their last two sampled positions, and announces when the
 * required number is reached or lost. Readers first call back into the manager, which adds,
 * removes and resamples touches at most once a frame. Changes mark the model dirty.
 */
#include "input/gestures/gesture.h"

#include <fmt/core.h>
#include <cmath>

#include "core/events/event_dispatcher.h"

namespace kvr::input {

using namespace engine;

const std::vector<TouchPressPtr>& Gesture::GetTouches() const {
    updateGesture();
    return touches;
}

TouchPressPtr Gesture::GetPress(int index) const {
    if (index < 0 || index >= std::ssize(GetTouches())) {
        throw ArgumentException(fmt::format("Invalid index {0} for touch count of {1}", index, GetTouches().size()));
    }
    // GetTouches above has already brought the list up to date.
    return touches[index];
}

const Gesture::Positions& Gesture::GetPreviousPositionLookup() const {
    updateGesture();
    return previousPositions;
}

std::uint64_t Gesture::Version() {
    updateGesture();
    return VersionedModel::Version();
}

void Gesture::addTouch(const TouchPressPtr& touch) {
    // Active calls back into the manager, whose frame check ends the nested update at once.
    if (Active() || cachedPositions.contains(touch)) return;
    touches.push_back(touch);
    cachedPositions[touch] = previousPositions[touch] = touch->Current().Position;
    markDirty();
    if (Active()) core::EventExtensions::DispatchEvent(this, GestureStartedEvent(this));
}

void Gesture::removeTouch(const TouchPressPtr& touch) {
    // Read before the erase, which lowers the count and would hide that the gesture was complete.
    const bool wasActive = Active();
    if (std::erase(touches, touch) == 0) return;
    cachedPositions.erase(touch);
    previousPositions.erase(touch);
    markDirty();
    if (wasActive) core::EventExtensions::DispatchEvent(this, GestureEndedEvent(this));
}

void Gesture::updatePositions() {
    if (!Active()) return;
    for (const TouchPressPtr& touch : touches) {
        // Two steps of history: for positions 0, 5 and 9 in successive updates, the third stores 9
        // in the cache and 5 as the previous position.
        const Vector2 cached = std::exchange(cachedPositions.at(touch), touch->Current().Position);
        if (Approximately(previousPositions.at(touch), cached)) continue;
        previousPositions.at(touch) = cached;
        markDirty();
    }
}

void GestureEvent::Describe(Type<GestureEvent>& type) {
    type.Base<core::KVREvent>();
}

Vector2 GestureUtil::GetCenterPoint(const Gesture& gesture) {
    Vector2 sum(0);
    for (const TouchPressPtr& touch : gesture.GetTouches()) sum += touch->Current().Position;
    return sum / static_cast<float>(gesture.GetTouches().size());
}

float GestureUtil::GetAngle(Vector2 from, Vector2 to) {
    // The subtraction runs backwards, and adding 180 both undoes that and lifts the range above
    // zero. From (0, 0) to (0, 1), atan2(-1, 0) gives -90, hence 90.
    return std::atan2(from.y - to.y, from.x - to.x) * Rad2Deg + 180;
}

}  // namespace kvr::input
