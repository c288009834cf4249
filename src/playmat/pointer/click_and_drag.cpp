/*
 * Turns presses, pointer rest, pinches and the scroll wheel into clicks, piece drags, environment
 * drags and hovers on the board. Each frame `OnFrame` starts or follows a single press;
 * `determineHit` settles the gesture, casts a ray and passes the hits to the interface path or the
 * board path. Callers fill the sets of clickable and draggable ids and add handlers, which are
 * asked in order of priority. Outcomes are kept in `lastClicked`, `dragging` and `dropped` and go
 * to the piece monitor under one lock id. `OnStart` has to run first, since the frame code uses
 * the services it finds without checking them.
 */
#include "playmat/pointer/click_and_drag.h"

#include <algorithm>
#include <cmath>

#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "engine/base/global.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/events/event_system.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "input/module/composite_input_module.h"

namespace kvr::playmat {

using namespace engine;
using boardview::EntityView;
using boardview::UnitView;

namespace {

bool isTouchDevice() {
    // Switch is tested apart from `IsMobile`, so it too gets pointer index 0, pinching and
    // tap-and-hold.
    return Application::IsMobile() || core::KVRApplication::platform() == RuntimePlatform::Switch;
}

Ref<Transform> transformOf(const RaycastHit& hit) {
    return hit.collider ? Ref<Transform>(hit.collider->transform()) : nullptr;
}

template <class T>
Ref<T> inParents(const RaycastHit& hit) {
    // Searches upwards from the collider's object, so a hit on a child part finds the view above
    // it. A hit without a collider gives null.
    return hit.collider ? hit.collider->sceneObject().GetComponentInParent<T>() : nullptr;
}

}  // namespace

void ClickAndDragInputHandler::Describe(Type<ClickAndDragInputHandler>& type) {
    type.Base<Component>()
        .Field("isBlocker", &ClickAndDragInputHandler::isBlocker)
        .Field("onClick", &ClickAndDragInputHandler::onClick);
}

int PointerIndex::Get() {
    // An engine-wide value that `OnStart` sets to 0 on touch devices; elsewhere the type's default
    // stands.
    return Global<PointerIndex>::Get().value;
}

void WuxClickAndDrag::Describe(Type<WuxClickAndDrag>& type) {
    type.Base<Component>()
        .Field("DragOffset", &WuxClickAndDrag::DragOffset)
        .Field("DragPlaneOffset", &WuxClickAndDrag::DragPlaneOffset)
        .Field("dragContainer", &WuxClickAndDrag::dragContainer)
        .Field("dragPlaneDirecton", &WuxClickAndDrag::dragPlaneDirecton)
        .Field("clearDragViewWhenDragCompleted", &WuxClickAndDrag::clearDragViewWhenDragCompleted)
        .Field("mainCamera", &WuxClickAndDrag::mainCamera)
        .Field("minimumDragDistanceInches", &WuxClickAndDrag::minimumDragDistanceInches)
        .Field("tapAndHoldThreshold", &WuxClickAndDrag::tapAndHoldThreshold)
        .Field("pinchMultiplier", &WuxClickAndDrag::pinchMultiplier)
        .Field("hoverThreshold", &WuxClickAndDrag::hoverThreshold)
        .Field("activeHoverThreshold", &WuxClickAndDrag::activeHoverThreshold)
        .Field("doHover", &WuxClickAndDrag::doHover)
        .Field("monitorLockId", &WuxClickAndDrag::monitorLockId);
}

void WuxClickAndDrag::OnStart() {
    touchDevice = isTouchDevice();
    if (touchDevice) {
        Global<PointerIndex>::Get().value = 0;
    } else {
        // Overrides the value set in the scene. At 0, a mouse hover that has lost its entity ends
        // on the first frame in which the pointer rests.
        activeHoverThreshold = 0;
    }
    core::Finder::FindOrThrow(poolManager);
    if (core::Finder::TryFind(cameraManager)) {
        AddDragHandler(*cameraManager);
        AddHoverHandler(*cameraManager);
        AddScrollHandler(*cameraManager);
    }
    // One position object from the pool serves every drag of this component; `OnDestroy` gives it
    // back.
    dragPosition = poolManager->Positions().Get();
    dragPosition->Init(this, core::LocalTransform(), nullptr, boardview::MoveLayers::ClickAndDrag, true);
    if (!mainCamera) mainCamera = Camera::Main();
    inputManager = input::InputManager::Find();
    core::Finder::FindOrThrow(pinchGesture);
    const Ref<EventSystem> system = EventSystem::Current();
    inputDetector = system ? system->GetComponent<input::InputDetector>() : nullptr;
    if (!inputDetector) core::Finder::ThrowNotFound(typeid(input::InputDetector));
    core::Finder::TryFind(gamePieceMonitor);
    // A screen that reports no density is taken as 200 dots per inch; with 0, the smallest
    // movement would count as a drag.
    screenDPI = Screen::Dpi() > 0 ? Screen::Dpi() : 200;
    if (dragContainer) {
        // The direction is sampled here once, so a container that turns later doesn't tilt the
        // drag plane. Its position, in contrast, is read anew for each point.
        dragPlaneVector = dragPlaneDirecton == DragPlaneDirection::Up ? dragContainer->Up() : dragContainer->Forward();
    }
    // Room for every hit of a crowded board, so that no frame grows the buffers.
    hitResults.reserve(256);
    raycastHits.reserve(256);
    entityHits.reserve(DropBufferSize);
    droppedOverIDs.reserve(DropBufferSize);
    inputHandlersWalked.reserve(8);
    dragHandlersWalked.reserve(8);
    StartRoutine(clearDropRayAtFrameEnd());
}

void WuxClickAndDrag::OnDestroy() {
    // The view may outlive this component, so the callback has to be taken off it.
    if (dragView) dragView->OnPositionRequested.Remove(this, &WuxClickAndDrag::onDragViewPositionRequested);
    if (dragPosition && poolManager) poolManager->Positions().Release(dragPosition);
    dragPosition = nullptr;
}

Routine WuxClickAndDrag::clearDropRayAtFrameEnd() {
    while (true) {
        co_yield EndOfFrame;
        // Lets `IsDroppedOver` cast one ray a frame and answer all further questions of that frame
        // from the same hits.
        hasRaycastedThisFrame = false;
    }
}

// Handlers

void WuxClickAndDrag::AddInputHandler(IWuxInputHandler& handler) {
    // The list keeps a bare pointer, so the handler must stay alive for as long as it is in there.
    inputHandlers.push_back(&handler);
    // Lower priorities come first, and the stable sort keeps handlers of equal priority in the
    // order they were added.
    std::ranges::stable_sort(inputHandlers, {}, &IWuxInputHandler::Priority);
}

void WuxClickAndDrag::AddDragHandler(IWuxDragHandler& handler) {
    dragHandlers.push_back(&handler);
    std::ranges::stable_sort(dragHandlers, {}, &IWuxDragHandler::Priority);
}

// The sets that the selection logic fills

void WuxClickAndDrag::EnableClick(const std::vector<core::EntityID>& entities) {
    // Forgets the earlier click, so it can't be taken for an answer to the choice that is being
    // enabled now.
    lastClicked = nullptr;
    // Ids add to those already enabled until `DisableClick`. An id given twice is once in the set
    // but twice in the list of texts.
    for (const core::EntityID& id : entities) {
        clickableIDs.push_back(id.ToString());
        clickable.insert(id);
    }
}

void WuxClickAndDrag::EnableClick(const core::EntityID& entity) {
    lastClicked = nullptr;
    clickable.insert(entity);
}

void WuxClickAndDrag::DisableClick() {
    clickable.clear();
    clickableIDs.clear();
}

void WuxClickAndDrag::EnableClickAndDrag(const std::vector<core::EntityID>& entities) {
    for (const core::EntityID& id : entities) {
        clickAndDraggableIDs.push_back(id.ToString());
        clickAndDraggable.insert(id);
    }
}

void WuxClickAndDrag::DisableClickAndDrag() {
    clickAndDraggable.clear();
    clickAndDraggableIDs.clear();
}

void WuxClickAndDrag::SetDisableSelections(bool value) {
    disableSelections = value;
    // Turning selections back on restores nothing. Turning them off cancels a drag instead of
    // dropping the piece: `dropped` is not set.
    if (!value) return;
    tapAndHolding = nullptr;
    tapAndHoldView = nullptr;
    ClearDragging();
}

void WuxClickAndDrag::ClearDragging() {
    dragging = nullptr;
    // Must come before `dragView` is cleared, because the removal works on that view.
    if (dragView) removeDragPosition();
    // Needed as well, since the removal clears `dragView` only when
    // `clearDragViewWhenDragCompleted` is set.
    dragView = nullptr;
    gesture = Gesture::None;
}

void WuxClickAndDrag::SetHoverEnabled(bool enabled) {
    doHover = enabled;
    if (!enabled && gesture == Gesture::TapAndHold) gesture = Gesture::None;
}

void WuxClickAndDrag::cancelHover() {
    // A hover and a held finger share the `TapAndHold` gesture; a tracked press means it is the
    // finger, which is left alone.
    if (!lastPress && gesture == Gesture::TapAndHold) gesture = Gesture::None;
}

bool WuxClickAndDrag::PressIsDrag(const input::Press& press) const {
    // With a minimum of 0.25 inches at 200 dots per inch, 50 pixels are still a tap and 51 are a
    // drag. The distance runs from the press point to the current one, so moving back makes this
    // false again, though a gesture that already became `Dragging` stays so.
    return Distance(press.Down().Position, press.Current().Position) > minimumDragDistanceInches * screenDPI;
}

float WuxClickAndDrag::DragAngle() const {
    if (!lastPress) return 0;
    const Vector2 down = lastPress->Press->Down().Position;
    const Vector2 current = lastPress->Press->Current().Position;
    // Degrees of the way from the current point back to the press point, measured from the y axis.
    // From (100, 100) to (100, 40) gives 0, and from (100, 100) to (40, 100) gives 90.
    return std::atan2(down.x - current.x, down.y - current.y) * 57.29578F;
}

bool WuxClickAndDrag::InScreenBounds() {
    // Without a cursor or a press, the point (0, 0) is tested.
    Vector2 point{0};
    if (const auto& cursor = inputManager->Cursor()) {
        point = cursor->Position;
    } else if (const auto& presses = inputManager->Presses(); !presses.empty()) {
        point = presses.front()->Current().Position;
    }
    const Vector2 viewport = mainCamera->ScreenToViewportPoint(point);
    // The upper edges are excluded: a viewport coordinate of exactly 1 is outside.
    return viewport.x >= 0 && viewport.x < 1 && viewport.y >= 0 && viewport.y < 1;
}

// The frame

void WuxClickAndDrag::OnFrame() {
    if (!disableSelections) {
        // Runs first, because the gesture logic below reads the scroll delta and the `Pinch`
        // gesture set here.
        scrollLogic();
        const std::vector<input::PressPtr>& presses = inputManager->Presses();
        // A press that went down and up within this frame is held by nobody, and is a tap all the same.
        const input::PressPtr quick = presses.empty() && !lastPress ? inputManager->FirstEndedAsItBegan() : nullptr;
        if (presses.empty() && !quick) {
            // The press may have moved on in the frame it ended in, after the last frame that saw it held.
            if (dragging && lastPress && lastPress->Press->Up())
                droppedAtOnScreen = lastPress->Press->Current().Position;
            if (dragging) drop();
            if (doHover) hoverLogic();
        } else if (!lastPress) {
            // Ends a hover, so the new press starts without a gesture.
            if (gesture == Gesture::TapAndHold) gesture = Gesture::None;
            // Only the first press is followed; further fingers are ignored until this one has
            // ended.
            lastPress = TrackedPress{quick ? quick : presses.front()};
            handlePress(determinePressedView(lastPress->Press->Down()));
        }
        followPress();
        if (draggingEnvironment && lastPress && currentDragHandler) {
            currentDragHandler->OnDrag(lastPress->Press->Current().Position);
        }
        followDrag();
    }
    // Copied before `endPress` clears the flag, so it still tells of an environment drag after the
    // release, until the next frame's copy.
    wasDraggingEnvironment = draggingEnvironment;
    // Comes after `followPress`, so that the frame of the release can still make a click. It
    // stands outside the check above, so a press released while selections are disabled is ended
    // too and the handlers get their `HandleUp`.
    if (lastPress && lastPress->Press->Up()) endPress();
    prevCursorPos = inputManager->Cursor();
}

void WuxClickAndDrag::scrollLogic() {
    bool overInterface = pointerOverInterface();
    if (touchDevice) {
        scrollDelta = -(pinchGesture->Delta() * pinchMultiplier);
        if (scrollDelta != 0) gesture = Gesture::Pinch;
        const Ref<EventSystem> system = EventSystem::Current();
        // Both fingers are tested, so a pinch with just one of them on the interface doesn't
        // scroll the board.
        if (system && pinchGesture->TwoFingerGesture) {
            for (const input::TouchPressPtr& touch : pinchGesture->TwoFingerGesture->GetTouches()) {
                overInterface = overInterface || system->IsPointerOverSceneObject(touch->FingerID);
            }
        }
    } else {
        scrollDelta = Input::AxisValue("Mouse ScrollWheel");
    }
    // `doHover` switches scrolling off together with hovering.
    if (scrollDelta == 0 || !doHover || overInterface) return;
    for (IWuxScrollHandler* handler : scrollHandlers) {
        if (handler->HandleScroll(scrollDelta)) {
            cancelHover();
            return;
        }
    }
}

void WuxClickAndDrag::followPress() {
    // While `dropped` is set, no new press is judged.
    if (!lastPress || dragging || dropped || draggingEnvironment) return;
    // A press that became a drag, scroll or pinch is not judged again. A tap-and-hold is, so that
    // it can follow the finger.
    if (lastPress->UsedForGesture && gesture != Gesture::TapAndHold) return;
    const input::Press& press = *lastPress->Press;
    // A click or drag is tested where the press began, so the piece picked is the one that was
    // touched and not the one under the finger once it has passed the drag distance. A
    // tap-and-hold looks at the current point.
    determineHit(gesture == Gesture::TapAndHold ? &press.Current() : &press.Down());
}

void WuxClickAndDrag::followDrag() {
    if (dragging && lastPress) {
        setDropTarget();
        droppedAtOnScreen = lastPress->Press->Current().Position;
        droppedAt = dragPlanePoint(droppedAtOnScreen);
        if (dragView) positionDragView(droppedAt);
    } else if (dropped && dragView) {
        // Worked out again each frame, so the dropped view stays under the release point even when
        // the camera moves.
        droppedAt = dragPlanePoint(droppedAtOnScreen);
        positionDragView(droppedAt);
    }
}

void WuxClickAndDrag::setDropTarget() {
    if (!gamePieceMonitor || !gamePieceMonitor->ValidTargets()) return;
    // The list is shared with the monitor, which a listener may give a new one.
    const ValidTargetList targets = gamePieceMonitor->ValidTargets();
    gamePieceMonitor->SetDropTarget(GetDroppedOver(*targets), monitorLockId);
}

void WuxClickAndDrag::drop() {
    if (gamePieceMonitor && gamePieceMonitor->ValidTargets()) {
        // Refreshes the target from the release point before the commit is recorded, so observers
        // of the commit find the final target.
        setDropTarget();
        gamePieceMonitor->DropPiece(monitorLockId);
    }
    // The entity passes from `dragging` to `dropped`. `dragView` stays, and `followDrag` uses it
    // to hold the piece in place.
    dropped = std::exchange(dragging, nullptr);
    if (const Ref<app::WuxClickEventPlaySound> sound = std::exchange(draggingSound, nullptr)) sound->PlayStopDrag();
}

void WuxClickAndDrag::endPress() {
    // Walks a copy, so a handler that adds to the list during its call doesn't invalidate the
    // iteration.
    inputHandlersWalked.assign(inputHandlers.begin(), inputHandlers.end());
    for (IWuxInputHandler* handler : inputHandlersWalked) handler->HandleUp();
    // Cleared after the handlers have run: in `HandleUp` they can still ask for `DragAngle`, which
    // is 0 without a press.
    lastPress.reset();
    gesture = Gesture::None;
    // Taken out of the member before the call, so code reached from `EndDrag` already finds no
    // current handler.
    if (IWuxDragHandler* handler = std::exchange(currentDragHandler, nullptr)) handler->EndDrag();
    draggingEnvironment = false;
}

void WuxClickAndDrag::handlePress(const Ref<UnitView>& view) {
    inputHandlersWalked.assign(inputHandlers.begin(), inputHandlers.end());
    for (IWuxInputHandler* handler : inputHandlersWalked) {
        // The first handler to return true keeps the press from the rest. `view` is null when the
        // press met no unit.
        if (handler->HandlePress(view)) return;
    }
}

// Hit tests

void WuxClickAndDrag::sortByHitDistance(std::vector<RaycastHit>& list) const {
    const Vector3 from = mainCamera ? mainCamera->transform().Position() : Vector3(0);
    // Squared distances sort the same way as true ones and spare the square root.
    std::ranges::sort(list, {}, [from](const RaycastHit& hit) { return SqrMagnitude(hit.point - from); });
}

void WuxClickAndDrag::castPressRay(const input::InputHit& hit) {
    hitResults.clear();
    const Vector3 origin = hit.Camera ? hit.Camera->transform().Position() : Vector3(0);
    const Vector3 towards = hit.Hit.point - origin;
    Ray ray;
    ray.origin = origin;
    // A hit point at the camera itself has no direction; the zero vector avoids a division by
    // zero.
    ray.direction = SqrMagnitude(towards) > 1e-10F ? Normalized(towards) : Vector3(0);
    Physics::RaycastAll(ray, hitResults);
    sortByHitDistance(hitResults);
    // Cut only after sorting, so the farthest hits are the ones lost. It also bounds the index
    // that `determineHit` uses for `entityHitResults`.
    if (hitResults.size() > HitBufferSize) hitResults.resize(HitBufferSize);
    hits = static_cast<int>(hitResults.size());
}

bool WuxClickAndDrag::pointerOverInterface() const {
    // A touch screen has no mouse pointer, so there the first finger stands for it.
    const Ref<EventSystem> system = EventSystem::Current();
    return system && system->IsPointerOverSceneObject(PointerIndex::Get());
}

const PointerEventData* WuxClickAndDrag::compositePointer() const {
    const Ref<EventSystem> system = EventSystem::Current();
    // Null under any other input module; callers then go on as if no interface object were hit.
    const auto module = system ? system->CurrentModule().As<input::CompositeInputModule>() : nullptr;
    return module ? module->PointerForIndex(PointerIndex::Get()) : nullptr;
}

Ref<UnitView> WuxClickAndDrag::determinePressedView(const input::InputSample& down) {
    Ref<UnitView> candidate;
    hits = 0;
    if (down.Hit) {
        castPressRay(*down.Hit);
        // The hits are sorted, so this takes the nearest unit view.
        for (int i = 0; i < hits && !candidate; ++i) candidate = inParents<UnitView>(hitResults[i]);
    }
    currentUIObject = nullptr;
    if (!pointerOverInterface()) return candidate;
    const PointerEventData* pointer = compositePointer();
    if (!pointer || !uiObjectIsInFrontOfEntityViews(*pointer)) return candidate;
    currentUIObject = pointer->pointerCurrentRaycast.object;
    const Ref<UnitView> onInterface = currentUIObject ? currentUIObject->GetComponentInParent<UnitView>() : nullptr;
    // An interface object that belongs to no unit leaves the unit found on the board.
    return onInterface ? onInterface : candidate;
}

bool WuxClickAndDrag::uiObjectIsInFrontOfEntityViews(const PointerEventData& pointer) const {
    const Ref<SceneObject> object = pointer.pointerCurrentRaycast.object;
    if (!object) return true;
    const Vector3 at = object->transform().Position();
    const Ref<Camera> camera = pointer.pointerCurrentRaycast.camera;
    // Without a camera the distance is 0, so the interface object counts as in front of all
    // entities.
    const float d = SqrMagnitude(at - (camera ? camera->transform().Position() : at));
    const Vector3 eye = mainCamera ? mainCamera->transform().Position() : Vector3(0);
    for (int i = 0; i < hits; ++i) {
        const RaycastHit& hit = hitResults[i];
        if (!inParents<EntityView>(hit)) continue;
        // Both sides are squared. An object 3 units from its camera gives 9: an entity hit 2 units
        // from the main camera gives 4 and lies in front, one at 4 units gives 16 and doesn't.
        if (SqrMagnitude(hit.point - eye) < d) return false;
    }
    return true;
}

void WuxClickAndDrag::determineGesture() {
    // These three last until the gesture is cleared. `TapAndHold` is judged again, so a held
    // finger that starts to move can still become a drag.
    if (gesture == Gesture::Dragging || gesture == Gesture::Scroll || gesture == Gesture::Pinch) return;
    if (lastPress) {
        const input::Press& press = *lastPress->Press;
        const bool isDrag = PressIsDrag(press);
        if (touchDevice && Time::Unscaled() - press.Down().UnscaledTime > tapAndHoldThreshold && !isDrag) {
            gesture = Gesture::TapAndHold;
        } else if (isDrag) {
            gesture = Gesture::Dragging;
        } else if (touchDevice) {
            // Asks to be woken when the hold time is reached, since the test above can turn true
            // without the finger moving. A press at 10.0 with a threshold of 0.5 asks for 10.5.
            Time::WakeAtUnscaled(press.Down().UnscaledTime + tapAndHoldThreshold);
        }
    } else if (scrollDelta != 0) {
        gesture = Gesture::Scroll;
    } else if (hoverWaitTime > hoverThreshold) {
        // A resting pointer gets the same gesture as a held finger, so both find their entity by
        // the same path.
        gesture = Gesture::TapAndHold;
    }
}

void WuxClickAndDrag::determineHit(const input::InputSample* sample) {
    if (gesture == Gesture::Pinch) return;
    determineGesture();
    if (gesture != Gesture::None && lastPress) lastPress->UsedForGesture = true;
    if (gesture == Gesture::TapAndHold) {
        // Emptied first, so that finding nothing leaves no entity from an earlier frame behind.
        tapAndHolding = nullptr;
        tapAndHoldView = nullptr;
    }
    // Without this, a sample that hit nothing would be judged by the hits of the previous cast.
    hits = 0;
    if (sample && sample->Hit) {
        castPressRay(*sample->Hit);
        for (int i = 0; i < hits; ++i) {
            entityHitResults[i] = {inParents<EntityView>(hitResults[i]), inParents<UnitView>(hitResults[i])};
        }
    }
    currentUIObject = nullptr;
    const PointerEventData* pointer = compositePointer();
    // Counts a release on an interface object even when the pointer is not reported as over the
    // interface.
    const bool releasedOverInterface =
        lastPress && lastPress->Press->Up() && pointer && pointer->pointerCurrentRaycast.object;
    const bool overInterface = pointerOverInterface();
    if ((releasedOverInterface || overInterface) && pointer && uiObjectIsInFrontOfEntityViews(*pointer)) {
        interfacePath(*pointer);
        // An interface object in front keeps the board from reacting to the same press.
        return;
    }
    if (boardPath()) return;
    if (gesture == Gesture::Dragging && !overInterface) offerEnvironmentDrags();
}

void WuxClickAndDrag::interfacePath(const PointerEventData& pointer) {
    currentUIObject = pointer.pointerCurrentRaycast.object;
    tapAndHoldView = currentUIObject ? currentUIObject->GetComponentInParent<EntityView>() : nullptr;
    tapAndHolding = tapAndHoldView ? tapAndHoldView->data : nullptr;
    if (gesture != Gesture::Dragging) {
        // On the interface a click is made at the release, and only if the object belongs to an
        // entity view.
        if (tapAndHoldView && lastPress && lastPress->Press->Up()) {
            handleDown(tapAndHoldView, tapAndHoldView->transform());
        }
        return;
    }
    if (draggingEnvironment || !currentUIObject) return;
    dragHandlersWalked.assign(dragHandlers.begin(), dragHandlers.end());
    for (IWuxDragHandler* handler : dragHandlersWalked) {
        if (handler->HandleEnvironmentDrag(currentUIObject->transform())) {
            currentDragHandler = handler;
            startEnvironmentDrag();
            return;
        }
    }
}

// Walks the hits from near to far and returns true only when a piece drag was handled. On false,
// `determineHit` may still offer the movement to the environment handlers.
bool WuxClickAndDrag::boardPath() {
    const bool ended = lastPress && lastPress->Press->Up();
    const PointerEventData* pointer = compositePointer();
    const bool releasedOverInterface = ended && pointer && pointer->pointerCurrentRaycast.object;
    for (int i = 0; i < hits; ++i) {
        const RaycastHit& hit = hitResults[i];
        const Ref<ClickAndDragInputHandler> handler = inParents<ClickAndDragInputHandler>(hit);
        // A blocker hides what lies behind it and also the entity it belongs to.
        if (handler && handler->IsBlocker()) return false;
        const EntityHit& found = entityHitResults[i];
        if (!found.entityView || !found.entityView->data) continue;
        if (gesture == Gesture::TapAndHold) {
            tapAndHolding = found.entityView->data;
            tapAndHoldView = found.entityView;
            return false;
        }
        // A unit that can't be dragged doesn't end the walk, so a draggable one behind it can
        // still be taken.
        if (lastPress && gesture == Gesture::Dragging && found.unitView && found.unitView->data &&
            clickAndDraggable.contains(found.unitView->data->EntityID)) {
            handleDrag(found.unitView, transformOf(hit));
            return true;
        }
        // A press that became a drag and ended within one frame still clicks a piece that can't be dragged.
        if (ended && !(pointerOverInterface() && releasedOverInterface)) {
            // The nearest clickable entity ends the walk. One that isn't clickable has its
            // handler's event raised instead, and the walk goes on behind it.
            if (handleDown(found.entityView, transformOf(hit))) return false;
            if (handler) handler->OnClick().Raise(found.entityView->data);
        }
    }
    return false;
}

void WuxClickAndDrag::offerEnvironmentDrags() {
    for (int i = 0; i < hits; ++i) {
        const RaycastHit& hit = hitResults[i];
        const Ref<ClickAndDragInputHandler> handler = inParents<ClickAndDragInputHandler>(hit);
        if (handler && handler->IsBlocker()) return;
        if (draggingEnvironment) return;
        dragHandlersWalked.assign(dragHandlers.begin(), dragHandlers.end());
        // All handlers are asked about one hit before the next: with hits A and B and handlers 1
        // and 2 the order is A1, A2, B1, B2.
        for (IWuxDragHandler* each : dragHandlersWalked) {
            if (each->HandleEnvironmentDrag(transformOf(hit))) {
                currentDragHandler = each;
                startEnvironmentDrag();
                return;
            }
        }
    }
}

void WuxClickAndDrag::startEnvironmentDrag() {
    draggingEnvironment = true;
    // Starts at the current point, so the way already covered to pass the drag distance is not
    // handed over as movement.
    if (currentDragHandler && lastPress) currentDragHandler->StartDrag(lastPress->Press->Current().Position);
}

bool WuxClickAndDrag::handleDown(const Ref<EntityView>& view, const Ref<Transform>& hit) {
    // False tells `boardPath` to go on to the next hit.
    if (!view->data || !clickable.contains(view->data->EntityID)) return false;
    if (const auto sound = hit ? hit->GetComponent<app::WuxClickEventPlaySound>() : nullptr) sound->PlayClick();
    lastClickedSceneObject = view->sceneObject();
    lastClicked = view->data;
    // A click is reported as a drop target too; the monitor ignores it while another id holds the
    // lock.
    if (gamePieceMonitor) gamePieceMonitor->SetDropTarget(lastClicked->EntityID, monitorLockId);
    gesture = Gesture::None;
    return true;
}

void WuxClickAndDrag::handleDrag(const Ref<UnitView>& view, const Ref<Transform>& hit) {
    dragHandlersWalked.assign(dragHandlers.begin(), dragHandlers.end());
    for (IWuxDragHandler* handler : dragHandlersWalked) {
        if (handler->HandleDrag(view)) {
            // `OnFrame` calls `OnDrag` for environment drags only, so from here a handler that
            // took a piece next hears of it in `EndDrag`.
            currentDragHandler = handler;
            return;
        }
    }
    dragThisView(hit, view);
}

void WuxClickAndDrag::dragThisView(const Ref<Transform>& hit, const Ref<UnitView>& view) {
    if (const auto sound = hit ? hit->GetComponent<app::WuxClickEventPlaySound>() : nullptr) {
        sound->PlayStartDrag();
        draggingSound = sound;
    }
    if (gamePieceMonitor) gamePieceMonitor->PickUpPiece(view, monitorLockId);
    // There is a single `dragPosition`, so it has to leave the earlier view before it is added to
    // this one.
    if (dragView) removeDragPosition();
    dragging = view->data;
    dragView = view;
    dragPosition->Parent = view->transform().Parent();
    view->AddPosition(dragPosition);
    view->OnPositionRequested.Add(this, &WuxClickAndDrag::onDragViewPositionRequested);
    droppedAt = dragPlanePoint(lastPress->Press->Current().Position);
    droppedAtOnScreen = lastPress->Press->Down().Position;
}

void WuxClickAndDrag::positionDragView(Vector3 point) {
    const Ref<Transform> parent = dragView->transform().Parent();
    const Vector3 local = parent ? parent->InverseTransformPoint(point) : point;
    const Matrix4 container = dragContainer ? dragContainer->LocalToWorld() : Matrix4(1);
    // Expresses the container's axes in the parent's space, so that the piece takes on the
    // container's size and rotation whatever its parent is. A container scaled by 2 and a parent
    // scaled by 4 give columns of length 0.5, which the parent brings back to 2.
    const Matrix4 m = (parent ? parent->WorldToLocal() : Matrix4(1)) * container;
    const Vector3 column0(m[0]);
    const Vector3 column1(m[1]);
    const Vector3 column2(m[2]);
    dragPosition->Position =
        core::LocalTransform(local + DragOffset, {Magnitude(column0), Magnitude(column1), Magnitude(column2)},
                             LookRotation(column2, column1));
    dragPosition->Parent = parent;
    dragView->UpdatePosition(dragPosition);
}

void WuxClickAndDrag::onDragViewPositionRequested(Ref<UnitView> /*view*/, boardview::UnitPositionPtr request) {
    // A request on the `Moving` layer takes the piece over, so the drag position gives way to it.
    if (request && request->MoveLayer == boardview::MoveLayers::Moving) removeDragPosition();
}

void WuxClickAndDrag::removeDragPosition() {
    // The copy keeps hold of the view after the member is cleared below.
    const Ref<UnitView> view = dragView;
    if (!view) return;
    view->OnPositionRequested.Remove(this, &WuxClickAndDrag::onDragViewPositionRequested);
    view->RemovePosition(dragPosition);
    if (clearDragViewWhenDragCompleted) dragView = nullptr;
}

Vector3 WuxClickAndDrag::dragPlanePoint(Vector2 screenPoint) {
    const float length = Magnitude(dragPlaneVector);
    dragPlane.normal = length > 1e-5F ? dragPlaneVector / length : Vector3(0);
    // The plane passes through the container's position, or the world origin without one.
    dragPlane.distance = -Dot(dragPlane.normal, dragContainer ? dragContainer->Position() : Vector3(0));
    const Ray ray = mainCamera->ScreenPointToRay(screenPoint);
    const float approach = Dot(ray.direction, dragPlane.normal);
    float enter = 0;
    // A ray along the plane never crosses it. `enter` then stays 0, which avoids dividing by zero
    // and gives the ray's origin, shifted by the offset.
    if (std::abs(approach) >= std::max(1e-6F * std::abs(approach), 8 * std::numeric_limits<float>::min())) {
        enter = -dragPlane.GetDistanceToPoint(ray.origin) / approach;
    }
    // Steps back towards the camera. For a level plane at height 0, a ray from (0, 10, 0) straight
    // down and an offset of 1, `enter` is 10 and the result is (0, 1, 0).
    return ray.GetPoint(enter) - ray.direction * DragPlaneOffset;
}

// The drop ray

int WuxClickAndDrag::IsDroppedOver(const core::EntityID& id, Vector2 screenPointOffset) {
    // The ray is cast by the first call in a frame, so `screenPointOffset` has no effect in later
    // calls of that frame.
    if (!hasRaycastedThisFrame) {
        hasRaycastedThisFrame = true;
        droppedOverIDs.clear();
        entityHits.clear();
        const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        // The offset is a fraction of the screen: 0.1 across a width of 1920 moves the point by
        // 192 pixels.
        lastRaycastedScreenPoint = droppedAtOnScreen + screenPointOffset * screen;
        raycastHits.clear();
        Physics::RaycastAll(mainCamera->ScreenPointToRay(lastRaycastedScreenPoint), raycastHits);
        sortByHitDistance(raycastHits);
        if (raycastHits.size() > DropBufferSize) raycastHits.resize(DropBufferSize);
        for (int i = 0; i < static_cast<int>(raycastHits.size()); ++i) {
            const Ref<EntityView> view = inParents<EntityView>(raycastHits[i]);
            if (!view || !view->data) continue;
            const core::EntityID& hitID = view->data->EntityID;
            droppedOverIDs.push_back(hitID);
            const auto entry = std::ranges::find(entityHits, hitID, &std::pair<core::EntityID, int>::first);
            if (entry == entityHits.end()) {
                entityHits.emplace_back(hitID, i);
            } else {
                // An entity hit more than once keeps its farthest index. Hits on A, B and A leave
                // A with 2 and B with 1.
                entry->second = i;
            }
        }
    }
    const auto entry = std::ranges::find(entityHits, id, &std::pair<core::EntityID, int>::first);
    // A lower index is nearer to the camera, and -1 means not hit. Hits without an entity use up
    // an index as well.
    return entry == entityHits.end() ? -1 : entry->second;
}

std::vector<std::string> WuxClickAndDrag::DroppedOverIDs() const {
    std::vector<std::string> texts;
    for (const core::EntityID& id : droppedOverIDs) texts.push_back(id.ToString());
    return texts;
}

std::optional<core::EntityID> WuxClickAndDrag::GetDroppedOver(const std::vector<core::EntityID>& ids,
                                                              Vector2 screenPointOffset) {
    int best = 1000;
    std::optional<core::EntityID> found;
    for (const core::EntityID& id : ids) {
        const int index = IsDroppedOver(id, screenPointOffset);
        // Keeps the id with the lowest index, whatever its place in `ids`. If none was hit, the
        // result stays empty.
        if (index >= 0 && index < best) {
            best = index;
            found = id;
        }
    }
    return found;
}

// Hovering

void WuxClickAndDrag::hoverLogic() {
    // Remembered here, because `determineHit` overwrites `currentUIObject`.
    const Ref<SceneObject> previousUIObject = currentUIObject;
    const std::optional<input::InputSample>& cursor = inputManager->Cursor();
    // A missing cursor sample, now or in the last frame, counts as movement.
    const bool moved = !cursor || !prevCursorPos || SqrMagnitude(cursor->Position - prevCursorPos->Position) >= 1e-10F;
    if (gesture == Gesture::None) {
        for (IWuxHoverHandler* handler : hoverHandlers) {
            if (handler->BlocksHover()) return;
        }
        if (moved) {
            hoverWaitTime = 0;
            canHover = true;
        } else {
            hoverWaitTime += Time::Delta();
        }
        if (hoverWaitTime <= hoverThreshold || !canHover) return;
        input::InputUtil::Resample(hoverSample, Input::MousePosition());
        determineHit(&hoverSample);
        // Reset after `determineHit` and not before, since `determineGesture` reads the waiting
        // time to turn the rest into a hover.
        hoverWaitTime = 0;
        if (!tapAndHolding && !currentUIObject) {
            gesture = Gesture::None;
            // Nothing lies under the pointer, so no further ray is cast until it moves.
            canHover = false;
        }
        return;
    }
    if (gesture != Gesture::TapAndHold) return;
    const data::EntityPtr remembered = tapAndHolding;
    input::InputUtil::Resample(hoverSample, Input::MousePosition());
    determineHit(&hoverSample);
    const bool still = tapAndHolding && tapAndHolding == remembered;
    // Sliding onto another entity doesn't switch the hover to it: the hover is emptied, and the
    // pointer has to rest again first.
    if (!still) {
        tapAndHolding = nullptr;
        tapAndHoldView = nullptr;
    }
    if (currentUIObject) {
        // Staying on the same interface object keeps the hover alive.
        if (currentUIObject == previousUIObject) {
            hoverWaitTime = 0;
            return;
        }
        currentUIObject = nullptr;
        tapAndHolding = nullptr;
        tapAndHoldView = nullptr;
    }
    if (!still && !moved) {
        hoverWaitTime += Time::Delta();
        // Leaves without the reset below, so the time adds up over resting frames. With a
        // threshold of 0.5 and frames of 0.25 seconds, the second such frame ends the hover.
        if (hoverWaitTime < activeHoverThreshold) return;
        gesture = Gesture::None;
        canHover = true;
    }
    hoverWaitTime = 0;
}

}  // namespace kvr::playmat
