#pragma once

#include <optional>
#include <vector>

#include "engine/input/input.h"

namespace kvr::engine {

inline bool HasLifted(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

/// Follows the fingers on the screen from frame to frame and numbers them from 0.
class TouchTracker {
public:
    std::span<const Touch> Touches() const { return touches; }

    /// Drops the fingers that lifted in the last frame; the others become stationary.
    void BeginFrame();
    /// The touch that the event changed, or null when the event is ignored.
    const Touch* Apply(const input_event::Finger& event);
    /// Whether applying the event in this frame would hide a touch's beginning, or number a new finger around one
    /// that has already lifted.
    bool WouldHideAChange(const input_event::Finger& event) const;

    bool multiTouch = true;

private:
    const Touch* begin(const input_event::Finger& event);
    std::optional<std::size_t> indexOf(std::int64_t deviceId) const;

    std::vector<Touch> touches;
    /// Parallel to `touches`.
    std::vector<std::int64_t> deviceIds;
};

/// Makes a finger of the left mouse button, for a desktop that stands in for a phone.
class MouseAsFinger {
public:
    /// None for a mouse event that a touch screen would not report; events of other devices pass unchanged.
    std::optional<InputEvent> Translate(InputEvent event);

private:
    input_event::Finger finger(TouchPhase phase) const;

    Vector2 position{0};
    bool down = false;
};

}  // namespace kvr::engine
