/*
 * TouchTracker keeps one entry for each finger, from its Began event until the BeginFrame after it
 * lifts, so a lifted finger stays visible for the rest of its frame. Callers ask WouldHideAChange
 * before Apply and hold the event back if it says yes. MouseAsFinger produces finger events of the
 * same kind from the left mouse button.
 */
#include "engine/input/touch_tracker.h"

#include <algorithm>

namespace kvr::engine {

void TouchTracker::BeginFrame() {
    // Runs backwards so that erasing does not shift entries still to be visited. Both vectors lose
    // the same index, which keeps them parallel.
    for (auto index = std::ssize(touches) - 1; index >= 0; --index) {
        if (HasLifted(touches.begin()[index].phase)) {
            touches.erase(touches.begin() + index);
            deviceIds.erase(deviceIds.begin() + index);
        }
    }
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = Vector2(0);
    }
}

const Touch* TouchTracker::Apply(const input_event::Finger& event) {
    const auto index = indexOf(event.id);
    // Motion of a finger that was refused at its start has no entry and is ignored.
    if (!index) return event.phase == TouchPhase::Began ? begin(event) : nullptr;
    Touch& touch = touches[*index];
    if (event.phase == TouchPhase::Began || HasLifted(touch.phase)) return nullptr;
    touch.delta += event.position - touch.position;
    touch.position = event.position;
    touch.phase = event.phase;
    return &touch;
}

bool TouchTracker::WouldHideAChange(const input_event::Finger& event) const {
    // A lifted finger still occupies its number: a new one would become 1 now, but 0 after the
    // next BeginFrame.
    if (event.phase == TouchPhase::Began) return std::ranges::any_of(touches, HasLifted, &Touch::phase);
    const auto index = indexOf(event.id);
    // A move or lift in the same frame would overwrite Began before anyone saw it.
    return index && touches[*index].phase == TouchPhase::Began;
}

const Touch* TouchTracker::begin(const input_event::Finger& event) {
    if (!multiTouch && !touches.empty()) return nullptr;
    // Takes the lowest free number: with 0 and 2 on the screen, the next finger is 1.
    int fingerId = 0;
    while (std::ranges::find(touches, fingerId, &Touch::fingerId) != touches.end()) {
        ++fingerId;
    }
    deviceIds.push_back(event.id);
    touches.push_back({.fingerId = fingerId, .position = event.position, .indirect = event.indirect});
    return &touches.back();
}

std::optional<std::size_t> TouchTracker::indexOf(std::int64_t deviceId) const {
    const auto found = std::ranges::find(deviceIds, deviceId);
    if (found == deviceIds.end()) return std::nullopt;
    return found - deviceIds.begin();
}

std::optional<InputEvent> MouseAsFinger::Translate(InputEvent event) {
    if (const auto* moved = std::get_if<input_event::MouseMoved>(&event)) {
        // Remembered even while the button is up, since a press carries no position and starts the
        // finger here.
        position = moved->position;
        return down ? std::optional<InputEvent>(finger(TouchPhase::Moved)) : std::nullopt;
    }
    if (const auto* button = std::get_if<input_event::MouseButton>(&event)) {
        if (button->button != 0) return std::nullopt;
        down = button->down;
        return finger(down ? TouchPhase::Began : TouchPhase::Ended);
    }
    return event;
}

input_event::Finger MouseAsFinger::finger(TouchPhase phase) const {
    constexpr std::int64_t IdOfNoRealFinger = -1;
    return {IdOfNoRealFinger, phase, position};
}

}  // namespace kvr::engine
