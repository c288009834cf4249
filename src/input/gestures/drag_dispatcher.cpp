/*
 * Decides when a press on a transform has moved far enough to be a drag, and classifies finished
 * drags as swipes. Process tracks which presses are down, while Update, driven each frame by
 * DragDispatcher, compares the chosen press with the slop and announces the start. The end is
 * announced from Process, and only for a drag that was announced.
 */
#include "input/gestures/drag_dispatcher.h"

#include "core/platform/screen_resolution.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "input/clicks/click_util.h"

namespace kvr::input {

using namespace engine;

void SingleDragProcessor::Process(PressEvent& event) {
    checkBeganHere(*event.Press);
    if (IsStart(event)) {
        // When the drag's press lifts first, the fingers still down cannot take over; all must
        // lift before a new press is chosen.
        if (activePresses.empty()) dragPress = event.Press;
        activePresses.insert(event.Press);
        return;
    }
    activePresses.erase(event.Press);
    if (event.Press != dragPress) return;
    dragPress = nullptr;
    // A press that never passed the slop ends silently.
    if (std::exchange(isDragging, false))
        core::EventExtensions::DispatchEvent(transform, DragEndedEvent(event.Press, transform));
}

void SingleDragProcessor::Update(float) {
    readyForCleanup = activePresses.empty();
    // A press that has already ended is left alone, so a start is not announced after the finger
    // has lifted.
    if (!dragPress || isDragging || dragPress->Up() || !ClickUtil::IsSloppy(dragPress, config.DragSlop())) return;
    isDragging = true;
    core::EventExtensions::DispatchEvent(transform, DragStartedEvent(dragPress, transform));
}

void DragDispatcher::Describe(Type<DragDispatcher>& type) {
    type.Base<Component>().Field("dragSlopInches", &DragDispatcher::dragSlopInches);
}

Ref<DragDispatcher> DragDispatcher::Find() {
    return core::Finder::FindOrThrow<DragDispatcher>();
}

DragDispatcher::DragDispatcher()
    : processor(
          [this](const Ref<Transform>& pressed) { return std::make_unique<SingleDragProcessor>(pressed, *this); }) {}

float DragDispatcher::DragSlop() const {
    // Inches become pixels: 0.3 inches at 100 dots per inch allow 30 pixels.
    return dragSlopInches * core::ScreenResolution::DPI();
}

void DragDispatcher::OnFrame() {
    processor.Update(Time::Unscaled());
}

InputUtil::SwipeDirection InputUtil::GetSwipeDirection(const DragEndedEvent& event) {
    using enum SwipeDirection;
    constexpr float dragSlopInches = 0.3F;
    constexpr float dragTimeout = 0.35F;
    const float dragSlop = core::ScreenResolution::DPI() * dragSlopInches;
    const InputSample& start = event.Press->Down();
    // The time runs from the press going down, not from the start of the drag, and must stay below
    // the timeout.
    if (Time::Unscaled() >= start.UnscaledTime + dragTimeout || !ClickUtil::IsSloppy(event.Press, dragSlop))
        return None;
    const Vector2 moved = event.Press->Current().Position - start.Position;
    // The longer axis decides: (40, -10) is Right and (10, -40) is Down.
    if (std::abs(moved.x) > std::abs(moved.y)) return moved.x > 0 ? Right : Left;
    if (std::abs(moved.y) > std::abs(moved.x)) return moved.y > 0 ? Up : Down;
    return None;
}

}  // namespace kvr::input
