/*
 * Moves a piece, or a free target, along waypoints, one step per frame or physics tick.
 * InitWithContext ties the path to a unit and its move request, lays it at the unit and bends the
 * waypoints toward the destination, so it has to come before Play when a piece is to be carried.
 * DoUpdate turns the velocity of the last point into a new currentPos. UpdateTarget then bends the
 * waypoints again if the destination moved, reads the point from the sample tables or computes it,
 * writes the placement and reports the waypoints passed. The relative variant replaces the bending
 * and the scale but keeps the stepping.
 */
#include "boardview/paths/path_zindle.h"

#include <cmath>

#include <fmt/core.h>

#include "boardview/effects/view_effects.h"
#include "boardview/views/unit_view.h"
#include "engine/base/exceptions.h"
#include "engine/base/scope_guard.h"
#include "engine/time/time.h"

namespace kvr::boardview {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// The strings are the names by which fields and operations are bound, so they need care when a
// member is renamed. checkSamples is hooked in after the read because it compares two fields,
// which must both be filled by then.
void PathZindle::Describe(engine::Type<PathZindle>& type) {
    type.Base<PathAnimator>()
        .Field("pathColor", &PathZindle::pathColor)
        .Field("waypoints", &PathZindle::waypoints)
        .Field("target", &PathZindle::target)
        .Field("disableOrientation", &PathZindle::disableOrientation)
        .Field("disablePosition", &PathZindle::disablePosition)
        .Field("globalLookAt", &PathZindle::globalLookAt)
        .Field("globalFollowPath", &PathZindle::globalFollowPath)
        .Field("globalFollowPathBias", &PathZindle::globalFollowPathBias)
        .Field("updateMode", &PathZindle::updateMode)
        .Field("loop", &PathZindle::loop)
        .Field("autoStart", &PathZindle::autoStart)
        .Field("velocityBias", &PathZindle::velocityBias)
        .Field("currentPos", &PathZindle::currentPos)
        .Field("waypointChanged", &PathZindle::waypointChanged)
        .Field("onComplete", &PathZindle::onComplete)
        .Field("presampledPath", &PathZindle::presampledPath)
        .Field("samplesNum", &PathZindle::samplesNum)
        .Field("updateTransform", &PathZindle::updateTransform)
        .Field("scaleCurve", &PathZindle::scaleCurve)
        .Field("scaleCurveMode", &PathZindle::scaleCurveMode)
        .Field("startScale", &PathZindle::startScale)
        .Field("endScale", &PathZindle::endScale)
        .Field("unblockTime", &PathZindle::unblockTime)
        .AfterRead(&PathZindle::checkSamples)
        .Operation("Play", &PathZindle::Play)
        .Operation("Pause", &PathZindle::Pause)
        .Operation("Rewind", &PathZindle::Rewind)
        .Operation("Stop", &PathZindle::Stop);
}

// A count below 2 passes while presampledPath is off, because this class then builds no tables
// from it.
void PathZindle::checkSamples() {
    if (presampledPath && samplesNum < 2) {
        throw engine::ArgumentException(
            fmt::format("The presampled path {} needs at least 2 samples, not {}", Name(), samplesNum));
    }
}

// The destination is given in the space of the unit's present parent. The order matters: the
// path's own transform must be placed before the waypoints are weighted, since weighting converts
// the destination into the path's local space.
void PathZindle::InitWithContext(const engine::Ref<UnitView>& unitView, std::shared_ptr<ui::UnitPosition> unitPosition,
                                 const core::LocalTransform& destination) {
    // Without waypoints the path never plays, and the move that waits for it would wait for ever.
    if (waypoints.empty()) {
        throw engine::InvalidOperationException(
            fmt::format("The path {} has no waypoints to carry {} on.", Name(), unitView->Name()));
    }
    this->unitView = unitView;
    this->unitPosition = std::move(unitPosition);
    isWeighted = true;

    const Transform& unit = unitView->transform();
    destParent = unit.Parent();
    startLT = core::LocalTransform(unit);
    destLT = destination;
    start = startLT.ToGlobal(destParent);
    dest = destLT.ToGlobal(destParent);

    Transform& self = transform();
    // A relative path becomes a sibling of the unit with no rotation and a scale of 1, so its
    // local axes are those of the parent. Other paths keep their parent and are turned in the
    // world toward the destination, about the vertical axis only.
    if (relativeMode) {
        self.SetParent(destParent, engine::Keep::Local);
        self.SetLocalPosition(unit.LocalPosition());
        self.SetLocalScale(Vector3(1));
        self.SetLocalRotation(Quaternion());
    } else {
        self.SetPosition(unit.Position());
        Vector3 across = dest.position - unit.Position();
        across.y = 0;
        // Straight above or below there is no direction to face.
        if (engine::SqrMagnitude(across) >= 1e-10F) self.SetRotation(engine::LookRotation(across));
    }

    // From here the unit's request is what moves, so a target set in the scene must not be dragged
    // along.
    target = nullptr;
    currentPos = 0;
    // These are world scales and replace the authored ones. toUnitsParent later divides the result
    // by the parent's scale.
    startScale = start.scale;
    endScale = dest.scale;
    const Vector3 last = waypoints.back().position;
    // Keeps the authored layout before weighting overwrites the positions. With the last waypoint
    // at z = 10, one at z = 4 gets a delta of 6 and the last one gets 0.
    for (Waypoint& waypoint : waypoints) {
        waypoint.PositionCache = waypoint.position;
        waypoint.DestinationDelta = last - waypoint.position;
    }
    // Has to be forced: dest was computed from the same destLT a moment ago, so an unforced call
    // would see no change and leave the waypoints unbent. A relative path would return even
    // sooner.
    updateWeights(true);
    tellEffects();
}

// Continues from currentPos, so it resumes after Pause; Rewind or Stop is needed to begin again.
// Because the first step is taken here, events can already be raised before this call returns.
void PathZindle::Play() {
    if (waypoints.empty()) return;
    isPlaying = true;
    DoUpdate();
}

void PathZindle::Pause() {
    if (!waypoints.empty()) isPlaying = false;
}

// Changes the number only: the target stays where it is until the next UpdateTarget, and a playing
// path goes on playing from the start.
void PathZindle::Rewind() {
    if (!waypoints.empty()) currentPos = 0;
}

void PathZindle::Stop() {
    if (waypoints.empty()) return;
    isPlaying = false;
    currentPos = 0;
    // Calls apply directly rather than UpdateTarget, so no waypoint events are raised and the
    // waypoints are not weighted again.
    apply(computePositionAtPos(0), computeScaleAtPos(0), computeRotationAtPos(0));
}

void PathZindle::SetWaypoints(std::vector<Waypoint> value) {
    waypoints = std::move(value);
    // The tables must be rebuilt before UpdateTarget, which reads its point from them on a
    // presampled path.
    if (presampledPath) UpdatePathSamples();
    UpdateTarget();
}

// Does not clamp the value or change whether the path plays. A jump forward still reports what it
// skips: from waypoint 0 to 3 raises events for 1, 2 and 3.
void PathZindle::SetCurrentPos(float value) {
    currentPos = value;
    UpdateTarget();
}

int PathZindle::GetWaypointFromPos(float p) const {
    return Shape().WaypointAt(p);
}

Vector3 PathZindle::computePositionAtPos(float p) const {
    return Shape().PositionAt(p);
}

float PathZindle::computeVelocityAtPos(float p) const {
    return Shape().VelocityAt(p);
}

Quaternion PathZindle::GetFaceForwardForPos(float p) const {
    return Shape().FaceForwardAt(p, globalFollowPathBias);
}

Vector3 PathZindle::localPoint(const Transform& other) const {
    return transform().InverseTransformPoint(other.Position());
}

Quaternion PathZindle::waypointRotation(int index) const {
    const Waypoint& waypoint = waypoints[static_cast<std::size_t>(index)];
    if (!waypoint.lookAt) return WaypointRotation(waypoint, nullptr);
    // Converted anew on each call, because the object looked at may move independently of the
    // path.
    const Vector3 lookAt = localPoint(*waypoint.lookAt);
    return WaypointRotation(waypoint, &lookAt);
}

// Following the path comes before the common look-at object, and the waypoints' own rotations
// count only when neither is set. Both points of the look-at difference are in the path's local
// space, so the rotation is too.
Quaternion PathZindle::computeRotationAtPos(float p) const {
    if (globalFollowPath) return GetFaceForwardForPos(p);
    if (globalLookAt) return engine::LookRotation(localPoint(*globalLookAt) - computePositionAtPos(p));
    return Shape().RotationAt(p, [this](int index) { return waypointRotation(index); });
}

Vector3 PathZindle::computeScaleAtPos(float p) const {
    return ScaleAtPos(p, scaleCurve, scaleCurveMode, startScale, endScale);
}

PathSamples::Point PathZindle::sampledPositionAndRotationAndVelocityAndWaypointAtPos(float p) const {
    PathSamples::Point point = samples.At(p, Shape());
    // The tables hold rotations from the time they were built, while the object looked at may have
    // moved since. The direction is therefore taken afresh from the sampled position.
    if (globalLookAt) point.rotation = engine::LookRotation(localPoint(*globalLookAt) - point.position);
    return point;
}

PathSamples::Point PathZindle::PointAt(float p) const {
    if (presampledPath) return sampledPositionAndRotationAndVelocityAndWaypointAtPos(p);
    return {computePositionAtPos(p), computeRotationAtPos(p), computeVelocityAtPos(p), GetWaypointFromPos(p)};
}

// The tables are copies, so they must be rebuilt whenever the waypoints change.
void PathZindle::UpdatePathSamples() {
    samples.Build(Shape(), samplesNum, [this](float p) { return computeRotationAtPos(p); });
}

void PathZindle::OnStart() {
    // A copy made, initialised and played in one call has its samples and its first waypoint already. Forgetting
    // that waypoint here would also keep back the waypoints that its first frame passes, and report one twice.
    if (presampledPath && samples.positions.size() != static_cast<std::size_t>(samplesNum)) UpdatePathSamples();
    // A copy that already plays must not take autoStart, which would halt it when that is false.
    if (!isPlaying) {
        _lastPassedWaypoint = -1;
        isPlaying = autoStart;
    }
}

// OnFrame and OnPhysicsStep test for different modes, so only one of them advances the path; if
// both did, it would step on two clocks.
void PathZindle::OnFrame() {
    if (updateMode == UpdateModeType::OnUpdate) DoUpdate();
}

void PathZindle::OnPhysicsStep() {
    if (updateMode == UpdateModeType::OnFixedUpdate) DoUpdate();
}

void PathZindle::DoUpdate() {
    if (waypoints.empty() || !isPlaying) return;
    // The velocity is the one UpdateTarget read at the previous position. Before any point is read
    // it is 1, so a velocityBias of 0.1 gives a first rate of 0.1 * 0.5 * 1 = 0.05.
    const float rate = velocityBias * 0.5F * _lastVelocity;
    const PathAdvance advance =
        AdvancePath(currentPos, rate, engine::Time::Delta(), loop, static_cast<int>(waypoints.size()));
    currentPos = advance.position;
    // Tested before completion, so a step that reaches both unblocks first.
    if (advance.reached >= unblockTime) invokeUnblock();
    if (advance.completed) {
        // The completion handler gives the request back to its pool, where another piece may take it at once.
        unitPosition.reset();
        // The path ends here, even for a listener that plays it again, or one that throws.
        const engine::ScopeGuard stop([this] {
            // Runs on leaving this branch, after both calls below. Listeners therefore serve one
            // run of the path and must be added again for the next, and those added during the
            // calls are dropped too.
            onComplete.RemoveAll();
            isPlaying = false;
        });
        invokeComplete();
        onComplete.Raise();
    } else if (advance.stopped) {
        // Stopping without completing keeps the request and the onComplete listeners.
        isPlaying = false;
    }
    // `updateTransform` only matters to an editor that previews paths; a playing path always moves its target.
    UpdateTarget();
}

void PathZindle::UpdateTarget() {
    // Must come first, since it may rewrite the waypoints and the tables from which the point is
    // read.
    updateWeights(false);
    const PathSamples::Point point = PointAt(currentPos);
    _lastVelocity = point.velocity;
    // The placement is written before the waypoints are reported, so listeners find the target and
    // the unit already at the new point.
    apply(point.position, computeScaleAtPos(currentPos), point.rotation);
    // Without waypoints the target stands at the path's origin, and there is no waypoint to report.
    if (!waypoints.empty()) reportWaypoints(point.waypoint);
}

void PathZindle::apply(Vector3 position, Vector3 scale, Quaternion rotation) {
    const Transform& self = transform();
    if (target) {
        if (!disablePosition) target->SetPosition(self.TransformPoint(position));
        if (!disableOrientation) target->SetRotation(self.Rotation() * rotation);
        target->SetLocalScale(scale);
    }
    // Once DoUpdate has let go of the request on completion, the unit is no longer moved from
    // here.
    if (unitPosition && unitView) {
        unitPosition->Position = toUnitsParent({self.TransformPoint(position), scale, rotation});
        moveUnit();
    }
}

core::LocalTransform PathZindle::toUnitsParent(const core::GlobalTransform& placement) {
    const engine::Ref<Transform> parent = unitView->transform().Parent();
    if (!parent) return placement.ToLocal(parent);
    // The inverse of the parent's placement is kept for as long as the parent stands still.
    const engine::Matrix4& world = parent->LocalToWorld();
    // The matrix is compared as well as the reference, because the same parent may have moved,
    // turned or been scaled.
    if (parent != unitsParent.transform || world != unitsParent.world) {
        unitsParent = {parent, world, engine::Inverse(world), engine::Inverse(parent->Rotation()),
                       parent->LossyScale()};
    }
    // Scale is divided per axis: a world scale of 1 under a parent of scale 2 becomes 0.5.
    return {engine::MultiplyPoint(unitsParent.inverse, placement.position), placement.scale / unitsParent.scale,
            unitsParent.inverseRotation * placement.rotation};
}

void PathZindle::moveUnit() {
    unitView->UpdatePosition(unitPosition);
}

void PathZindle::tellEffects() {
    for (const engine::Ref<EntityZindle>& effect : sceneObject().GetComponents<EntityZindle>()) effect->view = unitView;
}

void PathZindle::reportWaypoints(int waypoint) {
    // Runs when the method ends, so listeners still read the previous waypoint from
    // LastPassedWayponint.
    const int last = _lastPassedWaypoint;
    // Kept even when a listener throws, so that the next frame does not call every listener of these again.
    const engine::ScopeGuard record([this, waypoint] { _lastPassedWaypoint = waypoint; });
    // A long step may jump over waypoints: from 1 to 4 this raises 2 and 3, and 4 follows below.
    // When a loop wraps from 3 to 0, nothing is raised in between. With -1 there is no earlier
    // waypoint to count from.
    if (last >= 0) {
        for (int passed = last + 1; passed < waypoint; ++passed) raiseWaypointEvents(passed);
    }
    if (waypoints.size() == 1) raiseWaypointEvents(waypoint);
    if (waypoint != last) raiseWaypointEvents(waypoint);
}

void PathZindle::raiseWaypointEvents(int index) {
    waypointChanged.Raise(index);
    // A listener may have changed the waypoints.
    if (index >= 0 && static_cast<std::size_t>(index) < waypoints.size()) waypoints[index].reached.Raise();
}

void PathZindle::updateWeights(bool force) {
    if (!isWeighted) return;
    // A relative path is bent by the forced call of InitWithContext and keeps that shape.
    if (!force && relativeMode) return;
    // The target moves only with its parent: while the parent stands still, so do the weighted waypoints.
    const engine::Matrix4 parentWorld = destParent ? destParent->LocalToWorld() : engine::Matrix4(1);
    if (!force && parentWorld == destParentWorld) return;
    destParentWorld = parentWorld;
    const core::GlobalTransform now = destLT.ToGlobal(destParent);
    // The parent's matrix can change while the destination comes out the same. The matrix is
    // already recorded, so the next call returns at the cheaper check above.
    if (!force && now == dest) return;
    dest = now;

    const Vector3 destination = transform().InverseTransformPoint(dest.position);
    for (Waypoint& waypoint : waypoints) {
        waypoint.position = WeightedPosition(waypoint, destination);
        const Quaternion own = engine::FromEuler(waypoint.rotation);
        if (relativeMode) {
            waypoint.rotation = PositiveEuler(transform().Rotation() * own);
        } else {
            const Quaternion toward = waypoint.rotationWeight > 0 ? dest.rotation : start.rotation;
            // The sign picks the end and the size says how far to turn: -0.5 goes halfway to the
            // start's rotation, 1 takes the destination's entirely, 0 keeps the waypoint's own.
            waypoint.rotation = PositiveEuler(engine::Slerp(own, toward, std::abs(waypoint.rotationWeight)));
        }
    }
    if (presampledPath) UpdatePathSamples();
}

void RelativePathZindle::Describe(engine::Type<RelativePathZindle>& type) {
    type.Base<PathZindle>();
}

// The flag, startRot and startMatrix must be set before the base call, which lays out the path by
// the flag and runs this class's updateWeights.
void RelativePathZindle::InitWithContext(const engine::Ref<UnitView>& unitView,
                                         std::shared_ptr<ui::UnitPosition> unitPosition,
                                         const core::LocalTransform& destination) {
    relativeMode = true;
    const Transform& unit = unitView->transform();
    startRot = unit.Rotation();
    dest = destination.ToGlobal(unit.Parent());
    // All three axes are divided by the destination's x scale: a unit of scale 2 going to an x
    // scale of 4 gives 0.5.
    const Vector3 scale = unit.LossyScale() / dest.scale.x;
    // Turns the destination's orientation into the start's. It has no translation, so it suits
    // offsets rather than points.
    startMatrix = engine::TRS(Vector3(0), startRot * engine::Inverse(dest.rotation), scale);
    PathZindle::InitWithContext(unitView, std::move(unitPosition), destination);
}

void RelativePathZindle::updateWeights(bool force) {
    if (!isWeighted) return;
    if (!force && relativeMode) return;
    const core::GlobalTransform now = destLT.ToGlobal(destParent);
    if (!force && now == dest) return;
    dest = now;

    const Vector3 destination = transform().InverseTransformPoint(dest.position);
    for (Waypoint& waypoint : waypoints) {
        waypoint.position = RelativeWeightedPosition(waypoint, destination, startMatrix);
        const float r = waypoint.rotationWeight;
        const Quaternion own = engine::FromEuler(waypoint.rotation);
        // Stays without rotation when rotationWeight is 0. Otherwise that share of the waypoint's
        // own turn is added to one end's rotation: with 0.5, an own yaw of 90 degrees puts 45
        // degrees on the destination's.
        Quaternion rotation;
        if (r < 0) rotation = startRot * engine::Slerp(Quaternion(), own, -r);
        if (r > 0) rotation = dest.rotation * engine::Slerp(Quaternion(), own, r);
        waypoint.rotation = PositiveEuler(rotation);
    }
    if (presampledPath) UpdatePathSamples();
}

// Leaves scaleCurve and scaleCurveMode out of account, unlike the base class.
Vector3 RelativePathZindle::computeScaleAtPos(float p) const {
    return RelativeScaleAtPos(Shape(), p, startScale, endScale);
}

}  // namespace kvr::boardview
