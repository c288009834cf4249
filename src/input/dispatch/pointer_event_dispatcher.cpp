/*
 * Turns the state of a finger or the mouse into pointer events, once per call of DispatchEvents.
 * Each pointer has a record in a map, keyed by finger id or by a negative number for a mouse
 * button, and it lasts between frames so that movement can be measured. A frame's path is a ray
 * cast, then moveTo to update the record, then the press, release, hover and drag steps that work
 * on it. Event handlers may call back into this class, so records are held by shared pointer while
 * steps run.
 */
#include "input/dispatch/pointer_event_dispatcher.h"

#include "core/platform/kvr_application.h"
#include "core/text/format.h"
#include "engine/drawing/rendering.h"
#include "input/dispatch/pointer_steps.h"

namespace kvr::input {

using namespace engine;

namespace {

const Touch* findFinger(const InputDetector& detector, int fingerId) {
    for (const Touch& touch : detector.GetTouches()) {
        // Indirect touches are passed over even when their id matches. The result points into the
        // detector's own touch list.
        if (touch.fingerId == fingerId && !touch.indirect) return &touch;
    }
    return nullptr;
}

bool mouseSupported() {
    return !core::KVRApplication::isMobilePlatform() && core::KVRApplication::platform() != RuntimePlatform::Switch;
}

}  // namespace

void PointerEventDispatcher::Describe(Type<PointerEventDispatcher>& type) {
    type.Base<UIEventDispatcher>()
        .Field("checkTouch", &PointerEventDispatcher::checkTouch)
        .Field("checkMouse", &PointerEventDispatcher::checkMouse);
}

bool PointerEventDispatcher::DispatchEvents(const InputDetector& detector, EventSystem& eventSystem) {
    // Kept so that PointerForIndex can look up fingers between dispatches.
    currentInputDetector = &detector;
    // Dispatch follows finger 0 alone; other fingers get a record only when PointerForIndex asks
    // for them.
    if (const Touch* touch = checkTouch ? findFinger(detector, 0) : nullptr) {
        dispatchTouch(*touch, eventSystem.pixelDragThreshold);
        return true;
    }
    if (checkMouse && mouseSupported()) {
        // One hit serves all three buttons, since they share the mouse position.
        const RaycastResult hit = mouseHit(detector.GetMousePosition());
        for (const int button : {0, 1, 2}) dispatchMouse(detector, button, hit, eventSystem.pixelDragThreshold);
    }
    // Mouse events do not consume the frame; only a touch returns true.
    return false;
}

const PointerEventData* PointerEventDispatcher::PointerForIndex(int pointerId) {
    const Touch* touch = checkTouch && currentInputDetector ? findFinger(*currentInputDetector, pointerId) : nullptr;
    // A finger that is down is asked about where it is now, ray cast included.
    if (touch) return moveTo(touch->fingerId, touch->position, raycast(touch->position)).get();
    // Reached for mouse ids, and for fingers that are not down, where the record is returned as it
    // was last left.
    const auto known = pointerDatas.find(pointerId);
    return known == pointerDatas.end() ? nullptr : known->second.get();
}

bool PointerEventDispatcher::IsPointerOverSceneObject(int pointerId) {
    const PointerEventData* pointer = PointerForIndex(pointerId);
    return pointer && pointer->pointerEnter;
}

void PointerEventDispatcher::ClearPointerData() {
    PointerEventData fresh;
    // The map is emptied before any exit is sent, so handlers find no pointers, and records they
    // add cannot disturb this loop, which runs over the old map.
    for (const auto& [id, pointer] : std::exchange(pointerDatas, {})) {
        const auto control =
            pointer->pointerEnter ? pointer->pointerEnter->GetComponentInParent<Selectable>() : nullptr;
        if (control) control->OnPointerExit(fresh);
    }
}

std::string PointerEventDispatcher::ToString() {
    std::string text = core::Format("<b>Type:</b> PointerEventDispatcher\n<b>Pointer over interface:</b> {0}\n",
                                    IsPointerOverSceneObject(-1));
    for (const auto& [id, pointer] : pointerDatas) {
        text += core::Format("<b>Pointer:</b> {0} at ({1}, {2}) over {3}\n", id, pointer->position.x,
                             pointer->position.y, pointer->pointerEnter ? pointer->pointerEnter->Name() : "nothing");
    }
    return text;
}

void PointerEventDispatcher::dispatchTouch(const Touch& touch, float dragThreshold) {
    // Must be read before moveTo, which creates the record. A finger without one counts as just
    // pressed whatever its phase, so a touch first seen as Ended still gets a press before its
    // release.
    const bool pressed = touch.phase == TouchPhase::Began || !pointerDatas.contains(touch.fingerId);
    // Held by value, so the data outlives a handler that clears the map during the steps below.
    const Record pointer = moveTo(touch.fingerId, touch.position, raycast(touch.position));
    if (pressed) {
        PointerSteps::Hover(*pointer, pointer->pointerCurrentRaycast.object);
        PointerSteps::Press(*pointer);
    }
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        PointerSteps::Release(*pointer);
        PointerSteps::Hover(*pointer, nullptr);
        // Erasing by id does no harm if a handler has already cleared the map, and the next touch
        // with this id starts from a new record.
        pointerDatas.erase(touch.fingerId);
    } else {
        PointerSteps::Hover(*pointer, pointer->pointerCurrentRaycast.object);
        PointerSteps::Drag(*pointer, dragThreshold);
    }
}

void PointerEventDispatcher::dispatchMouse(const InputDetector& detector, int button, const RaycastResult& hit,
                                           float dragThreshold) {
    // Buttons 0, 1 and 2 become ids -1, -2 and -3, which keeps them apart from finger 0.
    const Record pointer = moveTo(-1 - button, detector.GetMousePosition(), hit);
    const Ref<SceneObject> current = pointer->pointerCurrentRaycast.object;
    pointer->button = static_cast<PointerButton>(button);
    const bool isLeft = pointer->button == PointerButton::Left;

    // Press is handled before release, so a click that begins and ends within one frame still runs
    // both steps in order.
    if (detector.GetMouseButtonDown(button)) PointerSteps::Press(*pointer);
    if (detector.GetMouseButtonUp(button)) {
        PointerSteps::Release(*pointer);
        // Only the left button's record follows the mouse, so an enter sent for another would never be ended.
        if (isLeft) PointerSteps::Hover(*pointer, nullptr);
    }
    if (isLeft) PointerSteps::Hover(*pointer, current);
    PointerSteps::Drag(*pointer, dragThreshold);

    // The wheel is reported on the left button's record alone. Otherwise one turn of it would be
    // sent three times, once for each button.
    pointer->scrollDelta = isLeft ? detector.GetMouseScrollDelta() : Vector2(0);
    if (!Approximately(Dot(pointer->scrollDelta, pointer->scrollDelta), 0.0F)) {
        Events::SendUp(current, &IScrollHandler::OnScroll, *pointer);
    }
}

PointerEventDispatcher::Record PointerEventDispatcher::moveTo(int pointerId, Vector2 position,
                                                              const RaycastResult& hit) {
    Record& pointer = pointerDatas[pointerId];
    if (!pointer) {
        pointer = std::make_shared<PointerEventData>();
        pointer->pointerId = pointerId;
        // Setting the position first makes the delta of a new record zero. A known record at (100,
        // 50) that moves to (110, 50) gets (10, 0) instead.
        pointer->position = position;
    }
    pointer->used = false;
    pointer->delta = position - pointer->position;
    pointer->position = position;
    pointer->pointerCurrentRaycast = hit;
    return pointer;
}

// A resting app would otherwise test the same point against the same scene in each of its frames.
RaycastResult PointerEventDispatcher::mouseHit(Vector2 position) {
    // Read before the cast, so that a change counted during the cast differs from the stored
    // number and leads to a new test next time.
    const std::uint64_t sceneChanges = Rendering::SceneChanges();
    if (!lastMouseHit || lastMouseHit->position != position || lastMouseHit->sceneChanges != sceneChanges)
        lastMouseHit = MouseHit{position, sceneChanges, raycast(position)};
    return lastMouseHit->hit;
}

RaycastResult PointerEventDispatcher::raycast(Vector2 position) {
    // The vector is a member so that its storage is reused from cast to cast.
    raycastResultCache.clear();
    EventSystem::RaycastAll(position, raycastResultCache);
    for (const RaycastResult& result : raycastResultCache) {
        // Objects on the ignored layer are looked through rather than blocking: if one is listed
        // ahead of a button, the button is returned. With no match the result is a default one.
        if (result.object && result.object->layer != SceneObject::IgnoreRaysLayer) return result;
    }
    return {};
}

}  // namespace kvr::input
