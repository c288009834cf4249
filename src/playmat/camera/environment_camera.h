#pragma once

#include <optional>
#include <string>
#include <vector>

#include "boardview/paths/path_zindle.h"
#include "data/lookup/local_data_manager.h"
#include "data/updates/update_manager.h"
#include "engine/animation/tween.h"
#include "engine/base/ordered_map.h"
#include "engine/drawing/camera.h"
#include "engine/maths/ray.h"
#include "engine/picking/collider.h"
#include "playmat/handlers/pointer_handlers.h"

namespace kvr::playmat {

/// A named camera pose: its own transform gives the camera's position and rotation.
class EnvironmentCameraPosition : public engine::Component {
public:
    static void Describe(engine::Type<EnvironmentCameraPosition>& type);

    const std::string& GetKey() const { return positionID; }

    /// When set, the camera looks at this object instead of taking the pose's rotation.
    engine::Ref<engine::Transform> lookAt;
    /// Free dragging and axial movement are allowed while this pose is current.
    bool CanDrag = false;
    float transitionDuration = 1;
    /// Vertical, in degrees; 0 takes the manager's default.
    float fieldOfView = 0;
    std::string positionID;
    /// When the camera leaves this pose for the free-drag pose, that pose first takes this one's x and z.
    bool canTransitionToEnvironment = false;
    /// A pose restored from a snapshot with this flag is forgotten as soon as the player moves the camera.
    bool revertOnMovement = false;
};

/// A pose that places itself above a target, seen at an angle, at its own height.
class TargetedCameraPosition : public EnvironmentCameraPosition {
public:
    static void Describe(engine::Type<TargetedCameraPosition>& type);

    void OnStart() override;

    const engine::Ref<engine::Transform>& ViewTarget() const { return viewTarget; }
    void SetViewTarget(engine::Ref<engine::Transform> target);

    float viewAngle = 30;

private:
    void place();

    engine::Ref<engine::Transform> viewTarget;
    engine::Plane ceilingPlane;
    engine::Ref<engine::Transform> cachedTransform;
};

/// Marks background that drags the camera, on itself and every object below it.
class EnvironmentDraggable : public engine::Component {
public:
    static void Describe(engine::Type<EnvironmentDraggable>& type);

    /// Subclasses may refuse particular children.
    virtual bool CanDrag(const engine::Ref<engine::Transform>& /*childTransform*/) { return true; }
};

/// A camera path for a cut, and the field of view along it.
class CutTransition : public engine::Component {
public:
    static void Describe(engine::Type<CutTransition>& type);

    /// The path that the camera follows.
    engine::Ref<boardview::PathZindle> path;
    float fieldOfView = 0;
};

/// Factors for the camera box on one platform, each from 1 to 2.
struct PlatformCameraBoxAdjustment {
    static void Describe(engine::Type<PlatformCameraBoxAdjustment>& type);

    std::uint32_t Platform = 0;
    float X = 1;
    float Y = 1;
    float Z = 1;
};

/// A snapshot of a pose.
struct EnvironmentCameraPositionData {
    engine::Vector3 position{0};
    /// Zero when the pose had no look-at object.
    engine::Vector3 lookAt{0};
    float fieldOfView = 0;
    bool revertOnMovement = false;

    void Apply(EnvironmentCameraPosition& dest) const;
};

/// What the pointer controller asks of the camera: the drags, hovers and scrolls that no piece takes.
class BaseCameraManager : public engine::Component,
                          public IWuxDragHandler,
                          public IWuxHoverHandler,
                          public IWuxScrollHandler {
public:
    int Priority() const override { return 1; }
    /// An absent tag stands for "default".
    virtual engine::Routine LoadPosition(std::optional<std::string> positionTag) = 0;
};

/// Moves the playmat's camera between named poses with eased transitions, and over the table as the player drags,
/// scrolls or pinches, held inside a box whose usable part shrinks as the camera comes closer.
class EnvironmentCameraManager : public BaseCameraManager {
public:
    static constexpr const char* DragID = "EnvDrag";
    static constexpr const char* defaultSavePosition = "default";

    static void Describe(engine::Type<EnvironmentCameraManager>& type);

    void OnStart() override;
    void OnFrame() override;

    void Init();

    float ZoomMax() const { return zoomMax; }
    /// Raises `zoomMin` to the value when it would stand below it.
    void SetZoomMax(float value);
    float ZoomMin() const { return zoomMin; }
    /// Lowers `zoomMax` to the value when it would stand above it.
    void SetZoomMin(float value);
    engine::Transform& CamT() const { return camT ? *camT : cam->transform(); }
    const engine::Ref<EnvironmentCameraPosition>& CurrentPosition() const { return currentPosition; }
    const engine::Ref<EnvironmentCameraPosition>& EnvDragPosition() const { return envDragPosition; }
    bool IsTransitioning() const { return isTransitioning; }
    const engine::Ref<engine::Camera>& Cam() const { return cam; }
    /// The pose of that key; none for an unknown one.
    engine::Ref<EnvironmentCameraPosition> PositionFor(const std::string& key) const;

    engine::Routine TransitionTo(engine::Ref<EnvironmentCameraPosition> position);
    /// An unknown key is logged, and leaves the camera where it is.
    engine::Routine TransitionTo(std::string key);
    /// None when the free-drag pose is current already.
    std::optional<engine::Routine> TransitionBackToEnvironment();
    engine::Routine TransitionToEnvrionmentAt(std::string key);
    engine::Routine TransitionEnvironmentTo(engine::Vector3 positionToLookAt);
    void CutTo(const engine::Ref<EnvironmentCameraPosition>& position);

    void SavePosition(const std::string& tag);
    engine::Routine LoadPosition(std::optional<std::string> positionTag) override;
    bool HasSavedPosition(const std::string& tag) const { return savedPositions.contains(tag); }
    const std::string& LastLoadedPosition() const { return lastLoadedPosition; }
    /// A copy of the pose under the same parent, looking at `newLookAt` when one is given.
    engine::Ref<EnvironmentCameraPosition> Clone(const engine::Ref<EnvironmentCameraPosition>& position,
                                                 const engine::Ref<engine::Transform>& newLookAt);

    void SetDragEnabled(bool isEnabled) { dragEnabled = isEnabled; }
    void StartPan() { forgetRevertingPosition(); }
    /// Keyboard or stick panning in the free environment.
    void UpdateAxialCameraMovement(engine::Vector3 moveDirection);
    /// 0 at the nearest allowed distance, 1 at the farthest.
    float GetScrollPercentage() const;
    /// Along the ray through the middle of the view; negative when the plane lies behind.
    float GetDistanceFromEnvironmentPlane() const;
    bool CanDragEnvironment() { return HandleEnvironmentDrag(environmentDrag); }
    bool CanTransition() const { return currentPosition && currentPosition == envDragPosition; }
    void setLookAtPlanePoint(const engine::Transform& source, engine::Transform& lookAtObject) const;
    engine::Vector3 getLookAtPlanePoint(const engine::Transform& source) const;

    bool HandleDrag(const engine::Ref<engine::Component>& /*view*/) override { return false; }
    bool HandleEnvironmentDrag(const engine::Ref<engine::Transform>& hitTransform) override;
    void StartDrag(engine::Vector2 pressPos) override;
    void OnDrag(engine::Vector2 pressPos) override;
    void EndDrag() override;
    bool HandleScroll(float scrollDelta) override;
    bool BlocksHover() override;

    bool InitializeOnStart = true;
    engine::Ref<engine::BoxCollider> cameraBox;
    float currentZoom = 0;
    std::vector<PlatformCameraBoxAdjustment> cameraBoxAdjustments;
    float cameraBoxZoomMaxRatio = 0.8F;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> camT;
    engine::Ref<engine::Transform> startingLocation;
    engine::Ref<EnvironmentCameraPosition> startingPosition;
    std::vector<engine::Ref<EnvironmentCameraPosition>> positions;
    float scrollSpeed = 5;
    engine::Ref<engine::Transform> environmentDrag;
    engine::Ref<engine::Transform> environmentContainer;
    float defaultFOV = 15;
    bool dragEnabled = true;
    /// The point the camera looks at during a transition.
    engine::Vector3 look{0};
    /// 0 or less switches gliding off.
    float easeInputMovementTime = 0;
    float easingMinimum = 0.0001F;

private:
    engine::Routine doTransition(engine::Ref<EnvironmentCameraPosition> position);
    engine::Routine transitionCamera();
    engine::Routine restore(std::string tag);
    /// Runs the routine as the current transition, ending any other first.
    engine::RoutineHandle startTransition(engine::Routine transition);
    void clearTransition();
    float clampScroll(float delta);
    engine::Vector3 clampPosition(engine::Vector3 position);
    /// The point of the environment plane under a viewport point; zero when the ray misses it.
    engine::Vector3 planePointAtViewport(engine::Vector2 viewportPoint) const;
    engine::Vector3 planePointAtScreen(engine::Vector2 screenPoint) const;
    void forgetRevertingPosition();
    void announce();
    void glide();

    float zoomMax = 1;
    float zoomMin = 2;
    engine::RoutineHandle currentTransition;
    std::vector<engine::TweenPtr> runningTweens;
    engine::Ref<EnvironmentCameraPosition> currentPosition;
    data::LocalDataManager<std::string, engine::Ref<EnvironmentCameraPosition>> positionsMap;
    engine::Ref<EnvironmentCameraPosition> envDragPosition;
    engine::OrderedMap<std::string, EnvironmentCameraPositionData> savedPositions;
    std::string lastLoadedPosition;
    bool isTransitioning = false;
    engine::Vector2 lastInputPosition{0};
    engine::Plane envPlane;
    engine::Ref<data::UpdateManager> um;
    bool easingDrag = false;
    engine::Vector3 endDragVelocity{0};
    engine::Vector3 endDragDamp{0};
    bool scrolling = false;
    bool dragging = false;
    bool easingScroll = false;
    engine::Vector3 endScrollVelocity{0};
    engine::Vector3 endScrollDamp{0};
};

/// Raises `onCameraUpdate`, late in each frame, when the main camera has moved or changed its field of view.
class CameraUpdateManager : public engine::Component {
public:
    static constexpr bool LateFrameLast = true;
    static void Describe(engine::Type<CameraUpdateManager>& type);

    void OnStart() override;
    void OnLateFrame() override;

    engine::Ref<engine::Camera> cam;
    engine::Event<> onCameraUpdate;

private:
    engine::Vector3 cachedPosition{0};
    float cachedFieldOfView = 0;
};

}  // namespace kvr::playmat
