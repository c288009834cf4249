#pragma once

#include "boardview/paths/path_zindle.h"
#include "engine/physics/rigid_body.h"

namespace kvr::boardview {

/// The world point of `rail` at `p`, sampled when the rail is presampled. Below 0, `p` wraps round a looping rail and
/// is 0 on any other.
engine::Vector3 RailPointInWorld(const PathZindle& rail, float p);

/// Runs an object along a path on its own clock.
class PathZindleAnimator : public engine::Component {
public:
    static void Describe(engine::Type<PathZindleAnimator>& type);

    const engine::Ref<PathZindle>& Rail() const { return pathZindle; }
    void SetRail(engine::Ref<PathZindle> value) { pathZindle = std::move(value); }
    bool IsPlaying() const { return isPlaying; }
    int LastPassedWayponint() const { return _lastPassedWayponint; }

    void Play();
    void Pause();
    void Rewind();
    void Stop();
    /// Places the target at `currentPos` and reports the waypoint that it reached.
    void UpdateTarget();

    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    engine::Ref<PathZindle> pathZindle;
    /// Its own transform once enabled.
    engine::Ref<engine::Transform> target;
    UpdateModeType updateMode = UpdateModeType::OnUpdate;
    bool autoStart = true;
    float velocityBias = 1;
    float currentPos = 0;
    engine::Ref<engine::Transform> globalLookAt;
    bool disableOrientation = false;
    bool disablePosition = false;
    bool globalFollowPath = false;
    engine::Event<int> waypointChanged;

private:
    bool hasWaypoints() const { return pathZindle && !pathZindle->waypoints.empty(); }
    void step();
    /// Answers the waypoint at the position.
    int place(float p);

    bool isPlaying = false;
    int _lastPassedWayponint = -1;
    float _lastVelocity = 1;
};

/// Holds a rigid body on a path like a bead on a wire, on each physics step.
class PathZindleJoint : public engine::Component {
public:
    static void Describe(engine::Type<PathZindleJoint>& type);

    void OnCreate() override;
    void OnPhysicsStep() override;

    engine::Ref<PathZindle> connectedPath;
    /// Positions tried along the whole path, then within one of those steps.
    int precision1 = 100;
    int precision2 = 200;
    bool followPathOrientation = false;
    /// Pushes the body along the path.
    bool motor = false;
    int motorForce = 10;

private:
    /// Throws for a precision that gives no step.
    void checkPrecision();
    float nearestPosition() const;

    engine::Ref<engine::RigidBody> _rb;
    engine::Ref<engine::Transform> _tr;
};

/// Keeps a path's position, or its animator's, as close as it can to a moving target, as a camera on a rail.
class PathZindleFollower : public engine::Component {
public:
    static void Describe(engine::Type<PathZindleFollower>& type);

    /// The path in use, or the animator's rail.
    engine::Ref<PathZindle> Path() const;
    /// 0 with neither a path nor an animator.
    float CurrentPos() const;
    void SetCurrentPos(float value);
    engine::Vector3 PointOfView() const;
    engine::Vector3 GetPositionForPos(float p) const;

    void OnCreate() override;
    void OnFrame() override;

    engine::Ref<PathZindle> pathZindle;
    engine::Ref<PathZindleAnimator> pathZindleAnimator;
    engine::Ref<engine::Transform> target;
    int precision = 1000;
    /// Refines the nearest position a hundredfold.
    bool accurate = false;
    /// Goes only to the waypoints.
    bool waypointsOnly = false;
    bool lerpPosition = true;
    float lerpFactor = 0.1F;

private:
    void checkPrecision();
    float nearestPosition(const PathZindle& path) const;
    float nearestWaypointPosition(const PathZindle& path) const;
};

/// Lays out copies of a template along a path; an editing operation.
class DistributeOnPath : public engine::Component {
public:
    static void Describe(engine::Type<DistributeOnPath>& type);

    /// The first `count` children are the copies: missing ones are made, those beyond are destroyed.
    void Generate();

    engine::Ref<engine::SceneObject> target;
    int count = 0;
    float startingFrom = 0;
    float endTo = 1;
    engine::Ref<PathZindle> path;
};

}  // namespace kvr::boardview
