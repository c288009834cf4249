/*
 * Turns the state of one pointer record into handler calls for hover, press, drag and release.
 * Press writes the pressed object, the drag candidate and the press position into the record; Drag
 * and Release read them back, so a Press has to come first for them to have anything to act on. A
 * drag that belongs to a different object than the press takes the click away, and Release clears
 * what is left.
 */
#include "input/dispatch/pointer_steps.h"

#include "engine/events/event_handlers.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace kvr::input::PointerSteps {

using namespace engine;

namespace {

constexpr float DoubleClickSeconds = 0.3F;

// Leaves lastPress, clickTime and clickCount alone, because the next Press needs them to recognise
// a double click.
void forgetPress(PointerEventData& pointer) {
    pointer.eligibleForClick = false;
    pointer.pointerPress = nullptr;
    pointer.rawPointerPress = nullptr;
}

}  // namespace

void Hover(PointerEventData& pointer, Ref<SceneObject> target) {
    // A null target does not stop here, so leaving everything still sends the exits.
    if (target && target == pointer.pointerEnter) return;
    std::vector<Ref<SceneObject>> line;
    for (Ref<Transform> each = target ? &target->transform() : nullptr; each; each = each->Parent()) {
        line.push_back(each->sceneObject());
    }
    // The record holds the new line before a handler runs. Going from C to its sibling D under B
    // gives the lines C, B and D, B: only C exits and only D enters.
    const std::vector<Ref<SceneObject>> before = std::exchange(pointer.hovered, line);
    for (const auto& object : before) {
        if (std::ranges::count(line, object) == 0) Events::Send(object, &IPointerExitHandler::OnPointerExit, pointer);
    }
    pointer.pointerEnter = target;
    for (const auto& object : line) {
        if (std::ranges::count(before, object) == 0)
            Events::Send(object, &IPointerEnterHandler::OnPointerEnter, pointer);
    }
}

void Press(PointerEventData& pointer) {
    const Ref<SceneObject> current = pointer.pointerCurrentRaycast.object;
    pointer.eligibleForClick = true;
    pointer.delta = Vector2(0);
    pointer.useDragThreshold = true;
    pointer.dragging = false;
    pointer.pressPosition = pointer.position;
    pointer.pointerPressRaycast = pointer.pointerCurrentRaycast;

    Ref<SceneObject> pressed = Events::SendUp(current, &IPointerDownHandler::OnPointerDown, pointer);
    if (!pressed) pressed = Events::FindHandler<IPointerClickHandler>(current);
    // Measured from press to press, before clickTime is overwritten. Presses on one object at 1.0,
    // 1.2 and 1.6 seconds count 1, 2 and 1, as the last gap is 0.4.
    const bool repeated = pressed == pointer.lastPress && Time::Unscaled() - pointer.clickTime < DoubleClickSeconds;
    pointer.clickCount = repeated ? pointer.clickCount + 1 : 1;
    pointer.clickTime = Time::Unscaled();
    pointer.pointerPress = pressed;
    pointer.lastPress = pressed;
    pointer.rawPointerPress = current;

    pointer.pointerDrag = Events::FindHandler<IDragHandler>(current);
    // Sent after useDragThreshold was set to true, so a handler can turn it off for this press.
    Events::Send(pointer.pointerDrag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, pointer);
}

void Release(PointerEventData& pointer) {
    const Ref<SceneObject> current = pointer.pointerCurrentRaycast.object;
    Events::Send(pointer.pointerPress, &IPointerUpHandler::OnPointerUp, pointer);
    const bool dragged = pointer.pointerDrag && pointer.dragging;
    // The click needs the object now under the pointer to resolve to the pressed one. A drop is
    // tried only when there was no click.
    if (pointer.eligibleForClick && pointer.pointerPress &&
        Events::FindHandler<IPointerClickHandler>(current) == pointer.pointerPress) {
        Events::Send(pointer.pointerPress, &IPointerClickHandler::OnPointerClick, pointer);
    } else if (dragged) {
        Events::SendUp(current, &IDropHandler::OnDrop, pointer);
    }
    forgetPress(pointer);
    if (dragged) Events::Send(pointer.pointerDrag, &IEndDragHandler::OnEndDrag, pointer);
    pointer.dragging = false;
    pointer.pointerDrag = nullptr;
}

void Drag(PointerEventData& pointer, float threshold) {
    if (pointer.delta == Vector2(0) || !pointer.pointerDrag) return;
    if (!pointer.dragging) {
        const Vector2 moved = pointer.position - pointer.pressPosition;
        // Squares are compared, which saves a root: with a threshold of 10, a move of (6, 8) gives
        // 100 against 100 and starts the drag.
        if (pointer.useDragThreshold && Dot(moved, moved) < threshold * threshold) return;
        Events::Send(pointer.pointerDrag, &IBeginDragHandler::OnBeginDrag, pointer);
        pointer.dragging = true;
    }
    // Once the press is forgotten, Release can no longer turn this drag into a click.
    if (pointer.pointerPress != pointer.pointerDrag) {
        Events::Send(pointer.pointerPress, &IPointerUpHandler::OnPointerUp, pointer);
        forgetPress(pointer);
    }
    Events::Send(pointer.pointerDrag, &IDragHandler::OnDrag, pointer);
}

}  // namespace kvr::input::PointerSteps
