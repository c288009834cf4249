#pragma once

#include <boost/describe/enum.hpp>
#include <memory>
#include <vector>

#include "boardview/paths/path_animator.h"
#include "boardview/paths/path_motion.h"
#include "boardview/paths/path_shape.h"
#include "engine/maths/color.h"

namespace kvr::boardview {

BOOST_DEFINE_ENUM_CLASS(UpdateModeType, OnUpdate, OnFixedUpdate)

/// Carries a piece along authored waypoints from where it stands to its target, bending the waypoints toward the
/// target as it goes. A position along it runs from 0 to 1. Positions and rotations
/// that it answers are in its own object's space.
class PathZindle : public PathAnimator {
public:
    static void Describe(engine::Type<PathZindle>& type);

    /// Places this copy at the unit, turned toward the target, and bends the waypoints so that they end there.
    /// Throws for a path without waypoints, which could carry nothing.
    void InitWithContext(const engine::Ref<UnitView>& unitView, std::shared_ptr<ui::UnitPosition> unitPosition,
                         const core::LocalTransform& destination) override;
    /// Takes the first step at once; does nothing without waypoints.
    void Play() override;
    void Pause();
    void Rewind();
    /// Back to the start, with the target placed there.
    void Stop();

    /// Stores the waypoints, rebuilds the samples of a presampled path and places the target.
    void SetWaypoints(std::vector<Waypoint> value);
    float CurrentPos() const { return currentPos; }
    void SetCurrentPos(float value);
    bool IsPlaying() const { return isPlaying; }
    bool PresampledPath() const { return presampledPath; }
    int SamplesNum() const { return samplesNum; }
    const PathSamples& Samples() const { return samples; }
    const std::vector<engine::Vector3>& PositionSamples() const { return samples.positions; }
    const std::vector<engine::Quaternion>& RotationSamples() const { return samples.rotations; }
    const std::vector<float>& VelocitySamples() const { return samples.velocities; }
    const std::vector<int>& WaypointSamples() const { return samples.waypoints; }
    const std::vector<float>& SamplesDistances() const { return samples.distances; }
    float TotalDistance() const { return samples.totalDistance; }
    int LastPassedWayponint() const { return _lastPassedWaypoint; }
    const engine::Ref<UnitView>& Unit() const { return unitView; }
    const std::shared_ptr<ui::UnitPosition>& Request() const { return unitPosition; }

    PathShape Shape() const { return {waypoints, loop}; }
    int GetCurrentWaypoint() const { return GetWaypointFromPos(currentPos); }
    int GetWaypointFromPos(float p) const;
    engine::Vector3 computePositionAtPos(float p) const;
    float computeVelocityAtPos(float p) const;
    engine::Quaternion computeRotationAtPos(float p) const;
    engine::Quaternion GetFaceForwardForPos(float p) const;
    virtual engine::Vector3 computeScaleAtPos(float p) const;
    /// From the sample tables, `p` read as a fraction of the distance.
    PathSamples::Point sampledPositionAndRotationAndVelocityAndWaypointAtPos(float p) const;
    /// Sampled on a presampled path, computed otherwise.
    PathSamples::Point PointAt(float p) const;

    void UpdatePathSamples();
    /// One step along the path by the frame's time.
    void DoUpdate();
    /// Follows a target that moved, and places the target and the unit at the present position.
    void UpdateTarget();

    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    engine::Color pathColor = engine::Color::White;
    std::vector<Waypoint> waypoints;
    /// Moved along besides the unit's request.
    engine::Ref<engine::Transform> target;
    bool disableOrientation = false;
    bool disablePosition = false;
    engine::Ref<engine::Transform> globalLookAt;
    bool globalFollowPath = false;
    float globalFollowPathBias = 0.001F;
    UpdateModeType updateMode = UpdateModeType::OnUpdate;
    bool loop = false;
    bool autoStart = false;
    float velocityBias = 0.1F;
    float currentPos = 0;
    engine::Event<int> waypointChanged;
    engine::Event<> onComplete;
    bool updateTransform = true;
    engine::AnimationCurve scaleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    ScaleCurveMode scaleCurveMode = ScaleCurveMode::Lerp;
    engine::Vector3 startScale{1};
    engine::Vector3 endScale{1};
    float unblockTime = 1;

protected:
    virtual void updateWeights(bool force);
    /// Throws for a presampled path of fewer than two samples, as soon as the scene gives it.
    void checkSamples();
    /// In the path's local space.
    engine::Vector3 localPoint(const engine::Transform& other) const;

    bool isPlaying = false;
    bool presampledPath = false;
    int samplesNum = 100;
    /// -1 from the start, so that a copy played before its first frame reports its first waypoint at once.
    int _lastPassedWaypoint = -1;
    PathSamples samples;
    bool isWeighted = false;
    bool relativeMode = false;
    float _lastVelocity = 1;
    engine::Ref<engine::Transform> destParent;
    core::LocalTransform startLT;
    core::LocalTransform destLT;
    core::GlobalTransform start;
    core::GlobalTransform dest;
    /// The placement of the target's parent when the waypoints were last weighted.
    engine::Matrix4 destParentWorld{0};
    engine::Ref<UnitView> unitView;
    std::shared_ptr<ui::UnitPosition> unitPosition;

private:
    /// The placement of the unit's parent as last seen, and what turns a world placement into one within it.
    struct ParentPlacement {
        engine::Ref<engine::Transform> transform;
        engine::Matrix4 world{0};
        engine::Matrix4 inverse{1};
        engine::Quaternion inverseRotation;
        engine::Vector3 scale{1};
    };

    /// The placement in the space of the unit's parent.
    core::LocalTransform toUnitsParent(const core::GlobalTransform& placement);
    void apply(engine::Vector3 position, engine::Vector3 scale, engine::Quaternion rotation);
    /// Shows the unit the request's new content.
    void moveUnit();
    /// Hands the unit to the view effects on the path's object.
    void tellEffects();
    void raiseWaypointEvents(int index);
    void reportWaypoints(int waypoint);
    engine::Quaternion waypointRotation(int index) const;

    ParentPlacement unitsParent;
};

/// A path whose waypoints are laid relative to the piece's start and target placements.
class RelativePathZindle : public PathZindle {
public:
    static void Describe(engine::Type<RelativePathZindle>& type);

    void InitWithContext(const engine::Ref<UnitView>& unitView, std::shared_ptr<ui::UnitPosition> unitPosition,
                         const core::LocalTransform& destination) override;
    engine::Vector3 computeScaleAtPos(float p) const override;

    engine::Matrix4 startMatrix{1};
    engine::Quaternion startRot;

protected:
    void updateWeights(bool force) override;
};

}  // namespace kvr::boardview
