#pragma once

#include "input/presses/press.h"

namespace kvr::input {

/// Slops are in pixels, and time-outs in unscaled seconds.
class IClickConfig {
public:
    virtual ~IClickConfig() = default;

    /// How far a click may move, and how long it may last.
    virtual float ClickSlop() const = 0;
    virtual float ClickTimeout() const = 0;
    /// How near, and how soon, the next click of a run must start.
    virtual float ClickConsecutiveSlop() const = 0;
    virtual float ClickConsecutiveTimeout() const = 0;
    /// How long a press must be held to become a long one, and how far it may move meanwhile.
    virtual float LongPressTimeout() const = 0;
    virtual float LongPressSlop() const = 0;
};

namespace ClickUtil {

/// False while the press is held.
bool IsClick(const PressPtr& press, const IClickConfig& config);
/// Whether the two lie further apart than the range.
bool IsSloppy(engine::Vector2 a, engine::Vector2 b, float slopRange);
/// The same for where the press started and where it is. Throws without a press.
bool IsSloppy(const PressPtr& press, float slopRange);
/// A finger or the left button. An absent press or event is logged.
bool IsPrimaryPress(const PressPtr& press);
bool IsPrimaryPress(const PressEvent* event);
bool IsDraggingVertically(const PressPtr& press);

}  // namespace ClickUtil

}  // namespace kvr::input
