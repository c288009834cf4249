/*
 * Moves the playmat camera towards a current pose with tweens, and lets drags, scrolls and axial
 * input shift it directly. Direct movement goes through clampPosition, which fits the visible part
 * of the environment plane to cameraBox. One pose, envDragPosition, follows the drags, so the
 * camera can return to where the player left it. Transitions share currentTransition and
 * runningTweens: starting one ends the one before, and HandleEnvironmentDrag refuses input while
 * isTransitioning is set. Init has to run first, since it fills the plane, the key map and the
 * poses.
 */
#include "playmat/camera/environment_camera.h"

#include "core/logging/debug.h"
#include "core/services/finder.h"
#include "engine/scene/instantiate.h"
#include "engine/time/time.h"
#include "ui/platform/platform_util.h"

namespace kvr::playmat {

using namespace engine;

void EnvironmentCameraPosition::Describe(Type<EnvironmentCameraPosition>& type) {
    type.Base<Component>()
        .Field("lookAt", &EnvironmentCameraPosition::lookAt)
        .Field("CanDrag", &EnvironmentCameraPosition::CanDrag)
        .Field("transitionDuration", &EnvironmentCameraPosition::transitionDuration)
        .Field("fieldOfView", &EnvironmentCameraPosition::fieldOfView)
        .Field("positionID", &EnvironmentCameraPosition::positionID)
        .Field("canTransitionToEnvironment", &EnvironmentCameraPosition::canTransitionToEnvironment)
        .Field("revertOnMovement", &EnvironmentCameraPosition::revertOnMovement);
}

void TargetedCameraPosition::Describe(Type<TargetedCameraPosition>& type) {
    type.Base<EnvironmentCameraPosition>()
        .Property("viewTarget", &TargetedCameraPosition::ViewTarget, &TargetedCameraPosition::SetViewTarget)
        .Field("viewAngle", &TargetedCameraPosition::viewAngle);
}

void TargetedCameraPosition::OnStart() {
    cachedTransform = &transform();
    // The plane lies at this pose's own height and faces down, so a ray rising from the target
    // meets it at the height the pose keeps.
    ceilingPlane = Plane(-Axis::Up, transform().Position());
}

void TargetedCameraPosition::SetViewTarget(Ref<Transform> target) {
    viewTarget = std::move(target);
    // Before OnStart there is no cached transform, so the target is only stored.
    if (!cachedTransform) return;
    ceilingPlane = Plane(-Axis::Up, cachedTransform->Position());
    place();
}

// Casts a ray from the target, tilted viewAngle degrees from its up axis, to the ceiling plane and
// takes only x and z from the hit. With an upright target 10 units below and an angle of 30, the
// pose ends about 5.8 units away in z (10 * tan 30). A ray that misses leaves the pose where it
// is.
void TargetedCameraPosition::place() {
    if (!viewTarget || !cachedTransform) return;
    const Vector3 direction = AngleAxis(viewAngle, -Axis::Right) * viewTarget->Up();
    const Ray sight(viewTarget->Position(), direction);
    float enter = 0;
    if (!ceilingPlane.Raycast(sight, enter)) return;
    const Vector3 hit = sight.GetPoint(enter);
    const Vector3 position = cachedTransform->Position();
    cachedTransform->SetPosition({hit.x, position.y, hit.z});
}

void EnvironmentDraggable::Describe(Type<EnvironmentDraggable>& type) {
    type.Base<Component>();
}

void CutTransition::Describe(Type<CutTransition>& type) {
    type.Base<Component>().Field("path", &CutTransition::path).Field("fieldOfView", &CutTransition::fieldOfView);
}

void PlatformCameraBoxAdjustment::Describe(Type<PlatformCameraBoxAdjustment>& type) {
    type.Field("Platform", &PlatformCameraBoxAdjustment::Platform)
        .Field("X", &PlatformCameraBoxAdjustment::X)
        .Field("Y", &PlatformCameraBoxAdjustment::Y)
        .Field("Z", &PlatformCameraBoxAdjustment::Z);
}

// Writes into the pose object itself, so the pose keeps the restored values afterwards. The
// revertOnMovement flag is not copied; it stays in the snapshot, where forgetRevertingPosition
// reads it.
void EnvironmentCameraPositionData::Apply(EnvironmentCameraPosition& dest) const {
    dest.transform().SetPosition(position);
    if (dest.lookAt) dest.lookAt->SetPosition(lookAt);
    dest.fieldOfView = fieldOfView;
}

void EnvironmentCameraManager::Describe(Type<EnvironmentCameraManager>& type) {
    using M = EnvironmentCameraManager;
    type.Base<Component>()
        .Field("InitializeOnStart", &M::InitializeOnStart)
        .Field("cameraBox", &M::cameraBox)
        .Field("zoomMax", &M::zoomMax)
        .Field("zoomMin", &M::zoomMin)
        .Field("cameraBoxAdjustments", &M::cameraBoxAdjustments)
        .Field("cameraBoxZoomMaxRatio", &M::cameraBoxZoomMaxRatio)
        .Field("cam", &M::cam)
        .Field("camT", &M::camT)
        .Field("startingLocation", &M::startingLocation)
        .Field("startingPosition", &M::startingPosition)
        .Field("positions", &M::positions)
        .Field("scrollSpeed", &M::scrollSpeed)
        .Field("environmentDrag", &M::environmentDrag)
        .Field("environmentContainer", &M::environmentContainer)
        .Field("defaultFOV", &M::defaultFOV)
        .Field("dragEnabled", &M::dragEnabled)
        .Field("easeInputMovementTime", &M::easeInputMovementTime)
        .Field("easingMinimum", &M::easingMinimum);
}

void EnvironmentCameraManager::OnStart() {
    if (InitializeOnStart) Init();
}

// Must run once: the platform factor multiplies the box size in place, so a second run would take
// a width of 10 with factor 1.5 to 15 and then to 22.5. Code that calls this directly has to clear
// InitializeOnStart before OnStart.
void EnvironmentCameraManager::Init() {
    core::Finder::FindOrThrow(um);
    for (const auto& position : positions) {
        if (position) positionsMap.Ingest(position);
    }
    savedPositions = {};
    lastLoadedPosition = defaultSavePosition;

    if (environmentContainer) envPlane = Plane(environmentContainer->Up(), environmentContainer->Position());
    if (!camT) camT = &cam->transform();
    if (startingLocation) camT->SetLocalScale(startingLocation->LocalScale());

    currentPosition = startingPosition;
    envDragPosition = startingPosition;
    if (startingPosition) {
        // The starting pose doubles as the free-drag pose, and takes its fixed key before it
        // enters the map so that a lookup of DragID finds it.
        startingPosition->positionID = DragID;
        positionsMap.Ingest(startingPosition);
    }
    if (startingLocation) {
        camT->SetPosition(startingLocation->Position());
        camT->SetRotation(startingLocation->Rotation());
    }
    cam->fieldOfView = defaultFOV;

    const std::uint32_t platform = ui::PlatformUtil::CurrentPlatform();
    for (const PlatformCameraBoxAdjustment& adjustment : cameraBoxAdjustments) {
        if (adjustment.Platform != platform) continue;
        if (cameraBox) cameraBox->size *= Vector3(adjustment.X, adjustment.Y, adjustment.Z);
        // The first entry for this platform wins.
        break;
    }

    if (startingPosition) StartRoutine(TransitionTo(startingPosition));
    // Drags read currentZoom through clampPosition without measuring it, so it needs a value
    // before the first scroll.
    currentZoom = GetDistanceFromEnvironmentPlane();
}

void EnvironmentCameraManager::SetZoomMax(float value) {
    zoomMax = value;
    // zoomMax is the near limit and zoomMin the far one, so zoomMax may not exceed zoomMin. From 1
    // and 2, setting zoomMax to 3 makes both 3.
    if (zoomMax > zoomMin) zoomMin = zoomMax;
}

void EnvironmentCameraManager::SetZoomMin(float value) {
    zoomMin = value;
    if (zoomMin < zoomMax) zoomMax = zoomMin;
}

Ref<EnvironmentCameraPosition> EnvironmentCameraManager::PositionFor(const std::string& key) const {
    return positionsMap.Get(key);
}

// Plane measurements

float EnvironmentCameraManager::GetDistanceFromEnvironmentPlane() const {
    if (!cam) return 0;
    float enter = 0;
    envPlane.Raycast(cam->ViewportPointToRay({0.5F, 0.5F}), enter);
    return enter;
}

Vector3 EnvironmentCameraManager::planePointAtViewport(Vector2 viewportPoint) const {
    const Ray ray = cam->ViewportPointToRay(viewportPoint);
    float enter = 0;
    return envPlane.Raycast(ray, enter) ? ray.GetPoint(enter) : Vector3(0);
}

Vector3 EnvironmentCameraManager::planePointAtScreen(Vector2 screenPoint) const {
    return planePointAtViewport(cam->ScreenToViewportPoint(screenPoint));
}

Vector3 EnvironmentCameraManager::getLookAtPlanePoint(const Transform& source) const {
    const Ray ray(source.Position(), source.Forward());
    float enter = 0;
    // A ray parallel to the plane leaves the distance at 0, and the source's own position comes
    // back.
    envPlane.Raycast(ray, enter);
    return ray.GetPoint(enter);
}

void EnvironmentCameraManager::setLookAtPlanePoint(const Transform& source, Transform& lookAtObject) const {
    lookAtObject.SetPosition(getLookAtPlanePoint(source));
}

float EnvironmentCameraManager::GetScrollPercentage() const {
    if (!camT && !cam) return 0;
    // Equal limits would divide by zero. With limits 1 and 2, a distance of 1.5 gives (1 - 1.5) /
    // (1 - 2) = 0.5.
    if (zoomMax == zoomMin) return 1;
    return (zoomMax - GetDistanceFromEnvironmentPlane()) / (zoomMax - zoomMin);
}

// Clamping

float EnvironmentCameraManager::clampScroll(float delta) {
    // Shortens a step so that the camera stops at the limit; positive steps go closer. With limits
    // 1 and 2 and a distance of 1.5, a step of 0.8 would reach 0.7 and comes back as 0.8 - (1 -
    // 0.7) = 0.5. The measurement also refreshes currentZoom, which clampPosition reads, so
    // callers clamp the scroll first.
    currentZoom = GetDistanceFromEnvironmentPlane();
    const float next = currentZoom - delta;
    if (next <= zoomMax) return delta - (zoomMax - next);
    if (next >= zoomMin) return delta - (zoomMin - next);
    return delta;
}

// Shifts the position in x and z until the visible part of the plane fits the box. To measure that
// part it moves the camera to the candidate position and then puts it back, so the caller has to
// apply the result.
Vector3 EnvironmentCameraManager::clampPosition(Vector3 position) {
    if (!cameraBox) return position;
    Transform& moved = CamT();
    const Vector3 before = moved.Position();
    moved.SetPosition(position);
    // The box counts in full at zoomMin and shrinks to cameraBoxZoomMaxRatio at zoomMax. With
    // limits 1 and 2, ratio 0.8 and zoom 1.5, the scale is 1 - 0.2 * 0.5 = 0.9.
    const float scale =
        zoomMax == zoomMin ? 1 : 1 - (1 - cameraBoxZoomMaxRatio) * (zoomMin - currentZoom) / (zoomMin - zoomMax);
    const Vector3 centre = cameraBox->transform().TransformPoint(cameraBox->center);
    const float hx = scale * cameraBox->size.x / 2;
    const float hz = scale * cameraBox->size.z / 2;
    const Vector3 left = planePointAtViewport({0, 0});
    const Vector3 right = planePointAtViewport({1, 0});
    const Vector3 top = planePointAtViewport({0.5F, 1});
    moved.SetPosition(before);

    // A view wider than the box is centred on it; otherwise it moves just far enough to clear the
    // side it crosses. For a box from -5 to 5, a view from -7 to -3 shifts by 2, and one from -4
    // to 8 shifts by -2 to span -6 to 6.
    const auto correction = [](float centre, float half, float low, float extent) {
        if (extent > 2 * half) return centre - (low + extent / 2);
        return std::clamp(centre - half - low, 0.0F, 10000.0F) +
               std::clamp(centre + half - (low + extent), -10000.0F, 0.0F);
    };
    position.x += correction(centre.x, hx, left.x, right.x - left.x);
    position.z += correction(centre.z, hz, left.z, top.z - left.z);
    return position;
}

// Scrolling and dragging

bool EnvironmentCameraManager::HandleScroll(float scrollDelta) {
    easingScroll = false;
    scrolling = true;
    if (!HandleEnvironmentDrag(environmentDrag)) return false;
    Transform& moved = CamT();
    const float step = clampScroll(scrollSpeed * scrollDelta);
    moved.SetPosition(clampPosition(moved.Position() + step * moved.Forward()));
    announce();
    forgetRevertingPosition();
    // Keeps the clamped step, so a scroll stopped by a zoom limit has nothing left to glide.
    endScrollVelocity = step * moved.Forward();
    endScrollDamp = Vector3(0);
    return true;
}

bool EnvironmentCameraManager::HandleEnvironmentDrag(const Ref<Transform>& hitTransform) {
    if (!hitTransform) return false;
    // The background object itself needs no marker. For other objects the nearest
    // EnvironmentDraggable up the parent chain decides alone, even when it refuses.
    bool counts = hitTransform == environmentDrag;
    if (!counts) {
        for (Ref<Transform> each = hitTransform; each; each = each->Parent()) {
            if (const Ref<EnvironmentDraggable> draggable = each->GetComponent<EnvironmentDraggable>()) {
                counts = draggable->CanDrag(hitTransform);
                break;
            }
        }
    }
    return counts && dragEnabled && !isTransitioning && currentPosition && currentPosition->CanDrag;
}

void EnvironmentCameraManager::StartDrag(Vector2 pressPos) {
    lastInputPosition = pressPos;
    endDragVelocity = Vector3(0);
    easingDrag = false;
    dragging = true;
    forgetRevertingPosition();
}

void EnvironmentCameraManager::OnDrag(Vector2 pressPos) {
    Transform& moved = CamT();
    // Both pointer positions are projected from the camera's old place, so their difference is the
    // ground covered. A pointer going from x 2 to x 3 on the plane shifts the camera by -1, which
    // keeps the grabbed point under it.
    const Vector3 now = planePointAtScreen(pressPos);
    const Vector3 last = planePointAtScreen(lastInputPosition);
    const Vector3 before = moved.Position();
    moved.SetPosition(clampPosition(before + last - now));
    lastInputPosition = pressPos;
    // The free-drag pose goes along, so a later transition back to it returns here.
    if (envDragPosition) envDragPosition->transform().SetPosition(moved.Position());
    // Taken after clamping, so a drag held at the edge of the box leaves no velocity. It is a
    // distance per call, not per second.
    endDragVelocity = moved.Position() - before;
}

void EnvironmentCameraManager::EndDrag() {
    if (easeInputMovementTime > 0) {
        easingDrag = true;
        endDragDamp = Vector3(0);
    } else {
        endDragVelocity = Vector3(0);
    }
    dragging = false;
}

void EnvironmentCameraManager::UpdateAxialCameraMovement(Vector3 moveDirection) {
    // The free-drag pose has to be current, because its transform is moved together with the
    // camera below.
    if (isTransitioning || !currentPosition || currentPosition != envDragPosition || !currentPosition->CanDrag ||
        dragging) {
        return;
    }
    easingDrag = false;
    Transform& moved = CamT();
    moved.SetPosition(clampPosition(moved.Position() + moveDirection));
    envDragPosition->transform().SetPosition(moved.Position());
    endDragVelocity = moveDirection;
}

bool EnvironmentCameraManager::BlocksHover() {
    return currentPosition && currentPosition == envDragPosition && (currentTransition || dragging || easingDrag);
}

void EnvironmentCameraManager::OnFrame() {
    // Gliding runs before the flag is read, so a scroll starts to ease one OnFrame later.
    // HandleScroll switches the easing off again while scrolls keep coming.
    glide();
    if (std::exchange(scrolling, false)) easingScroll = true;
}

void EnvironmentCameraManager::glide() {
    if (easeInputMovementTime <= 0) return;
    const float delta = Time::Delta();
    if (easingDrag) {
        endDragVelocity = SmoothDamp(endDragVelocity, Vector3(0), endDragDamp, easeInputMovementTime, delta);
        // The squared length is compared: an easingMinimum of 0.0001 ends the glide below a length
        // of 0.01.
        if (SqrMagnitude(endDragVelocity) < easingMinimum) {
            easingDrag = false;
            endDragVelocity = Vector3(0);
        }
    }
    if (easingScroll) {
        endScrollVelocity = SmoothDamp(endScrollVelocity, Vector3(0), endScrollDamp, easeInputMovementTime, delta);
        if (SqrMagnitude(endScrollVelocity) < easingMinimum) {
            easingScroll = false;
            endScrollVelocity = Vector3(0);
        }
    }
    if ((!easingDrag && !easingScroll) || (!camT && !cam)) return;
    Transform& moved = CamT();
    const float length = Magnitude(endScrollVelocity);
    // Takes the length of the stored scroll and its sign against the present view direction, then
    // applies it along that direction. The call is also made when just a drag glides, which
    // refreshes currentZoom for clampPosition.
    const float step = clampScroll(Dot(endScrollVelocity, moved.Forward()) < 0 ? -length : length);
    moved.SetPosition(clampPosition(moved.Position() + endDragVelocity + step * moved.Forward()));
}

// Concerns the snapshot loaded last. Once it is erased, LoadPosition does nothing for that tag
// until SavePosition stores it again.
void EnvironmentCameraManager::forgetRevertingPosition() {
    const EnvironmentCameraPositionData* saved = savedPositions.TryGet(lastLoadedPosition);
    if (saved && saved->revertOnMovement) savedPositions.erase(lastLoadedPosition);
}

void EnvironmentCameraManager::announce() {
    if (um) um->Add(*this);
}

// Transitions

Routine EnvironmentCameraManager::TransitionTo(Ref<EnvironmentCameraPosition> position) {
    // The work runs as a routine of its own, held in currentTransition, so that a later transition
    // or cut can stop it.
    const RoutineHandle transition = startTransition(doTransition(std::move(position)));
    if (transition) co_yield transition;
}

// The key is taken by value, since a reference parameter could dangle once the coroutine has been
// suspended.
Routine EnvironmentCameraManager::TransitionTo(std::string key) {
    const Ref<EnvironmentCameraPosition> position = positionsMap.Get(key);
    if (!position) {
        core::Debug::LogWarning("[EnvironmentCameraManager] No camera position is named \"" + key + "\".",
                                &sceneObject());
        co_return;
    }
    co_yield TransitionTo(position);
}

std::optional<Routine> EnvironmentCameraManager::TransitionBackToEnvironment() {
    if (currentPosition == envDragPosition) return std::nullopt;
    return TransitionTo(envDragPosition);
}

Routine EnvironmentCameraManager::TransitionToEnvrionmentAt(std::string key) {
    const Ref<EnvironmentCameraPosition> keyed = positionsMap.Get(key);
    if (!keyed) {
        core::Debug::LogWarning("[EnvironmentCameraManager] No camera position is named \"" + key + "\".",
                                &sceneObject());
        co_return;
    }
    // TransitionEnvironmentTo returns at once unless the free-drag pose is current, so this comes
    // first. The keyed pose supplies just the point to look at; its height and angle are not
    // taken.
    currentPosition = envDragPosition;
    co_yield TransitionEnvironmentTo(getLookAtPlanePoint(keyed->transform()));
}

Routine EnvironmentCameraManager::TransitionEnvironmentTo(Vector3 positionToLookAt) {
    if (!currentPosition || currentPosition != envDragPosition || !dragEnabled) co_return;
    announce();
    Transform& pose = currentPosition->transform();
    // Goes back from the point, against the pose's view direction, up to the pose's own height.
    // With a forward of (0, -0.8, 0.6), a height of 8 and the point (0, 0, 0), the distance is 10
    // and the pose moves to (0, 8, -6).
    const Ray back(positionToLookAt, -pose.Forward());
    float enter = 0;
    const Plane level(Axis::Up, pose.Position());
    level.Raycast(back, enter);
    // The distance is 0 for a level view direction, which never crosses the plane, and for a point
    // already at that height.
    pose.SetPosition(enter == 0 ? positionToLookAt : back.GetPoint(enter));
    const RoutineHandle transition = startTransition(transitionCamera());
    if (transition) co_yield transition;
}

RoutineHandle EnvironmentCameraManager::startTransition(Routine transition) {
    // The old transition has to end first, since both would write to the camera and share
    // runningTweens.
    clearTransition();
    currentTransition = StartRoutine(std::move(transition));
    // A transition that ended within its first step has cleared itself already.
    if (currentTransition && currentTransition->IsDone()) currentTransition = nullptr;
    return currentTransition;
}

Routine EnvironmentCameraManager::doTransition(Ref<EnvironmentCameraPosition> position) {
    announce();
    // The free-drag pose moves over the pose being left but keeps its own height: leaving (3, 4,
    // 1) with a drag height of 8 gives (3, 8, 1).
    if (position && position == envDragPosition && currentPosition && currentPosition->canTransitionToEnvironment) {
        const Vector3 left = currentPosition->transform().Position();
        Transform& drag = envDragPosition->transform();
        drag.SetPosition({left.x, drag.Position().y, left.z});
    }
    currentPosition = position;
    // A null pose leaves no current pose, and HandleEnvironmentDrag then refuses drags.
    if (!position) co_return;
    co_yield transitionCamera();
}

Routine EnvironmentCameraManager::transitionCamera() {
    const Ref<EnvironmentCameraPosition> target = currentPosition;
    if (!target || !cam) co_return;
    isTransitioning = true;
    const float fieldOfView = target->fieldOfView == 0 ? defaultFOV : target->fieldOfView;
    Transform& moved = CamT();
    // Starts from the point the camera faces now, so the view does not jump at the first step.
    look = getLookAtPlanePoint(moved);
    const Vector3 targetLook = target->lookAt ? target->lookAt->Position() : getLookAtPlanePoint(target->transform());
    const Vector3 finalPosition = target->transform().Position();
    const float duration = target->transitionDuration;

    runningTweens.push_back(Tween::Between(this, look, targetLook, {.duration = duration, .easing = Easing::InOutCubic},
                                           [this](Vector3 at) { look = at; }));
    runningTweens.push_back(Tween::Between(this, cam->fieldOfView, fieldOfView, {.duration = duration},
                                           [camera = cam](float at) { camera->fieldOfView = at; }));
    // Runs in the late phase so that it can use the look point already tweened for this frame. The
    // camera is moved before it is turned, because the rotation towards a point depends on the
    // position.
    const TweenPtr move = Tween::Between(
        this, moved.Position(), finalPosition,
        {.duration = duration, .easing = Easing::InOutCubic, .phase = TweenPhase::LateFrame}, [this](Vector3 at) {
            CamT().SetPosition(at);
            CamT().LookAt(look);
        });
    runningTweens.push_back(move);
    co_yield move;

    // Pauses the tweens before the exact end values are written, so that none of them writes over
    // these.
    clearTransition();
    CamT().SetPosition(finalPosition);
    look = targetLook;
    CamT().LookAt(look);
    cam->fieldOfView = fieldOfView;
    announce();
}

void EnvironmentCameraManager::clearTransition() {
    if (!currentTransition) return;
    // The member is emptied before Stop, so a call that comes back here meanwhile finds nothing to
    // end.
    const RoutineHandle running = std::exchange(currentTransition, nullptr);
    running->Stop();
    isTransitioning = false;
    for (const TweenPtr& tween : runningTweens) tween->Pause();
    runningTweens.clear();
}

// A null pose still ends the running transition and leaves the camera where that stopped.
void EnvironmentCameraManager::CutTo(const Ref<EnvironmentCameraPosition>& position) {
    clearTransition();
    if (!position) return;
    currentPosition = position;
    cam->fieldOfView = position->fieldOfView <= 0 ? defaultFOV : position->fieldOfView;
    CamT().SetPosition(position->transform().Position());
    // Without a look-at object the cut copies the pose's rotation, whereas a transition ends
    // facing the plane point ahead of the pose.
    if (position->lookAt) {
        CamT().LookAt(position->lookAt->Position());
    } else {
        CamT().SetRotation(position->transform().Rotation());
    }
}

// Saved poses

void EnvironmentCameraManager::SavePosition(const std::string& tag) {
    // Stores the current pose and not the live camera, so a save during a transition records its
    // destination.
    if (!currentPosition) return;
    EnvironmentCameraPositionData data{
        .position = currentPosition->transform().Position(),
        .lookAt = currentPosition->lookAt ? currentPosition->lookAt->Position() : Vector3(0),
        .fieldOfView = currentPosition->fieldOfView,
        .revertOnMovement = currentPosition->revertOnMovement,
    };
    savedPositions.insert_or_assign(tag, data);
}

Routine EnvironmentCameraManager::LoadPosition(std::optional<std::string> positionTag) {
    std::string tag = positionTag.value_or(defaultSavePosition);
    // An unknown tag returns before lastLoadedPosition changes, so forgetRevertingPosition still
    // refers to the earlier snapshot.
    if (!savedPositions.contains(tag)) co_return;
    lastLoadedPosition = tag;
    co_yield restore(std::move(tag));
}

Routine EnvironmentCameraManager::restore(std::string tag) {
    announce();
    const EnvironmentCameraPositionData* saved = savedPositions.TryGet(tag);
    if (!saved || !currentPosition) co_return;
    // The snapshot goes into whichever pose is current now, which need not be the one it was saved
    // from.
    saved->Apply(*currentPosition);
    const RoutineHandle transition = startTransition(transitionCamera());
    if (transition) co_yield transition;
}

Ref<EnvironmentCameraPosition> EnvironmentCameraManager::Clone(const Ref<EnvironmentCameraPosition>& position,
                                                               const Ref<Transform>& newLookAt) {
    if (!position) return nullptr;
    // The copy is not entered in positionsMap here, so a caller reaches it through the returned
    // reference and not by key.
    const Ref<EnvironmentCameraPosition> copy = Instantiate(position, position->transform().Parent(), Keep::World);
    if (newLookAt) copy->lookAt = newLookAt;
    return copy;
}

// The camera's announcements

void CameraUpdateManager::Describe(Type<CameraUpdateManager>& type) {
    type.Base<Component>().Field("onCameraUpdate", &CameraUpdateManager::onCameraUpdate);
}

void CameraUpdateManager::OnStart() {
    cam = Camera::Main();
}

void CameraUpdateManager::OnLateFrame() {
    if (!cam) return;
    const Vector3 position = cam->transform().Position();
    // The threshold is a squared distance, about 0.00001 in length. Turning the camera without
    // moving it raises nothing.
    if (SqrMagnitude(position - cachedPosition) >= 9.9999994e-11F || cam->fieldOfView != cachedFieldOfView) {
        onCameraUpdate.Raise();
    }
    // Stored whether or not the event was raised, so movement is measured from frame to frame, and
    // a drift below the threshold in each frame never adds up to an event.
    cachedPosition = position;
    cachedFieldOfView = cam->fieldOfView;
}

}  // namespace kvr::playmat
