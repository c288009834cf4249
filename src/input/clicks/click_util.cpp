/*
 * Stateless tests that classify a press by its duration, distance, kind and direction. The
 * distance tests share one comparison of two points, and the click test combines it with the
 * time-out.
 */
#include "input/clicks/click_util.h"

#include "core/logging/debug.h"
#include "engine/base/type_names.h"

namespace kvr::input {

using namespace engine;

bool ClickUtil::IsClick(const PressPtr& press, const IClickConfig& config) {
    // `Up` is absent until the release, so it is tested before it is read. A press lasting exactly
    // the time-out is no click.
    return press->Up() && press->Up()->UnscaledTime - press->Down().UnscaledTime < config.ClickTimeout() &&
           !IsSloppy(press, config.ClickSlop());
}

bool ClickUtil::IsSloppy(Vector2 a, Vector2 b, float slopRange) {
    // Comparing squares avoids a root. For a range of 10, a move of (6, 8) gives 100 against 100
    // and is still within it.
    return SqrMagnitude(a - b) > slopRange * slopRange;
}

bool ClickUtil::IsSloppy(const PressPtr& press, float slopRange) {
    if (!press) throw ArgumentNullException("press");
    // Only the present distance from the start counts, not the path: a pointer that strayed and
    // came back is near again.
    return IsSloppy(press->Current().Position, press->Down().Position, slopRange);
}

bool ClickUtil::IsPrimaryPress(const PressPtr& press) {
    const Press* kind = press.get();
    if (dynamic_cast<const TouchPress*>(kind)) return true;
    if (const auto* mouse = dynamic_cast<const MousePress*>(kind)) return mouse->Button == core::MouseButton::LEFT;
    // A null press also ends up here, because `dynamic_cast` of a null pointer yields null.
    core::Debug::LogError(kind ? "Unexpected Press type: " + SimpleNameOf(typeid(*kind)) : "Press is null.");
    return false;
}

bool ClickUtil::IsPrimaryPress(const PressEvent* event) {
    if (event) return IsPrimaryPress(event->Press);
    core::Debug::LogError("PressEvent is null.");
    return false;
}

bool ClickUtil::IsDraggingVertically(const PressPtr& press) {
    const Vector2 moved = press->Current().Position - press->Down().Position;
    // Equal distances, including no movement, do not count as vertical.
    return std::abs(moved.y) > std::abs(moved.x);
}

}  // namespace kvr::input
