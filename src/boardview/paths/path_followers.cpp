/*
 * Moves things along a rail of waypoints: an object on its own clock, a physics body held to the
 * rail, a rail position that chases a target, and copies spread out on request. Positions are
 * fractions of the rail, and its points become world points through its transform. Both
 * nearest-point searches scan a coarse grid first and can then scan finely around the best hit.
 * The clocked animator feeds the velocity found at each placed point into its next step. The
 * chasing follower can drive such an animator in place of a rail, and its placing then raises the
 * waypoint events too.
 */
#include "boardview/paths/path_followers.h"

#include <cmath>
#include <limits>

#include <fmt/core.h>

#include "engine/base/exceptions.h"
#include "engine/scene/instantiate.h"
#include "engine/time/time.h"

namespace kvr::boardview {

using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

// With a precision of 0 the coarse step would be infinite and its scan would make no pass, so the
// searches depend on this check having run first.
void requirePositive(int precision, const char* name, const engine::Component& owner) {
    if (precision <= 0) {
        throw engine::ArgumentException(fmt::format("{} of {} must be above 0, not {}", name, owner.Name(), precision));
    }
}

// One turn is enough for the searches below, which start at most one coarse step, so at most 1,
// below 0. With a step of 0.01, a p of -0.004 becomes 0.996 on a looping rail and 0 on an open
// one.
float wrapBelowZero(const PathZindle& rail, float p) {
    if (p >= 0) return p;
    return rail.loop ? p + 1 : 0;
}

}  // namespace

Vector3 RailPointInWorld(const PathZindle& rail, float p) {
    return rail.transform().TransformPoint(rail.PointAt(wrapBelowZero(rail, p)).position);
}

void PathZindleAnimator::Describe(engine::Type<PathZindleAnimator>& type) {
    type.Base<Component>()
        .Field("pathZindle", &PathZindleAnimator::pathZindle)
        .Field("target", &PathZindleAnimator::target)
        .Field("updateMode", &PathZindleAnimator::updateMode)
        .Field("autoStart", &PathZindleAnimator::autoStart)
        .Field("velocityBias", &PathZindleAnimator::velocityBias)
        .Field("currentPos", &PathZindleAnimator::currentPos)
        .Field("globalLookAt", &PathZindleAnimator::globalLookAt)
        .Field("disableOrientation", &PathZindleAnimator::disableOrientation)
        .Field("disablePosition", &PathZindleAnimator::disablePosition)
        .Field("globalFollowPath", &PathZindleAnimator::globalFollowPath)
        .Field("waypointChanged", &PathZindleAnimator::waypointChanged)
        .Operation("Play", &PathZindleAnimator::Play)
        .Operation("Pause", &PathZindleAnimator::Pause)
        .Operation("Rewind", &PathZindleAnimator::Rewind)
        .Operation("Stop", &PathZindleAnimator::Stop);
}

void PathZindleAnimator::Play() {
    if (!hasWaypoints()) return;
    isPlaying = true;
    // The first step needs a velocity before any point has been placed. Resuming in mid-rail also
    // takes the first waypoint's for one step, after which `place` supplies the local one.
    _lastVelocity = pathZindle->waypoints.front().velocity;
}

void PathZindleAnimator::Pause() {
    if (hasWaypoints()) isPlaying = false;
}

void PathZindleAnimator::Rewind() {
    // Only the number changes here: the target stays where it is until the next step or
    // `UpdateTarget`, while `Stop` places it at once.
    if (hasWaypoints()) currentPos = 0;
}

void PathZindleAnimator::Stop() {
    if (!hasWaypoints()) return;
    isPlaying = false;
    currentPos = 0;
    // Going through `place` and not `UpdateTarget` returns the target to the start without raising
    // a waypoint event.
    place(0);
}

void PathZindleAnimator::OnEnable() {
    target = transform();
}

void PathZindleAnimator::OnStart() {
    // No waypoint has the index -1, so the first placement raises an event even for waypoint 0.
    _lastPassedWayponint = -1;
    // A `Play` made before the start stays in force when `autoStart` is off. Starting this way
    // bypasses `Play`, so the first step uses whatever `_lastVelocity` already holds.
    if (!isPlaying) isPlaying = autoStart;
}

void PathZindleAnimator::OnFrame() {
    if (updateMode == UpdateModeType::OnUpdate) step();
}

void PathZindleAnimator::OnPhysicsStep() {
    if (updateMode == UpdateModeType::OnFixedUpdate) step();
}

void PathZindleAnimator::step() {
    if (!hasWaypoints() || !isPlaying) return;
    // The animator's own clock runs even a rail of one waypoint through, so it passes no waypoint count.
    const PathAdvance advance =
        AdvancePath(currentPos, velocityBias * 0.5F * _lastVelocity, engine::Time::Delta(), pathZindle->loop, 0);
    currentPos = advance.position;
    // Pausing comes before the placement, so the last position is still shown and its waypoint
    // raised, and a listener that calls `Play` from that event keeps the animator running.
    if (advance.stopped) Pause();
    UpdateTarget();
}

void PathZindleAnimator::UpdateTarget() {
    if (!hasWaypoints()) return;
    const int waypoint = place(currentPos);
    // Many steps fall within one waypoint's stretch; the events are raised only when the index
    // changes.
    if (waypoint == _lastPassedWayponint) return;
    waypointChanged.Raise(waypoint);
    // The rail is checked again because a listener of the event above can replace it or change its
    // waypoints.
    if (pathZindle && static_cast<std::size_t>(waypoint) < pathZindle->waypoints.size()) {
        pathZindle->waypoints[static_cast<std::size_t>(waypoint)].reached.Raise();
    }
    _lastPassedWayponint = waypoint;
}

// Callers must have checked `hasWaypoints`, as the rail is used unchecked here. Velocity and
// waypoint are taken even without a target, so the clock and the events go on.
int PathZindleAnimator::place(float p) {
    const PathZindle& rail = *pathZindle;
    PathSamples::Point point = rail.PointAt(p);
    // Following the path wins over looking at an object, and the rail's own rotation is used when
    // neither is set. The looked-at point is brought into the rail's space because the result is
    // multiplied by the rail's rotation below.
    if (globalFollowPath) {
        point.rotation = rail.GetFaceForwardForPos(p);
    } else if (globalLookAt) {
        point.rotation =
            engine::LookRotation(rail.transform().InverseTransformPoint(globalLookAt->Position()) - point.position);
    }
    _lastVelocity = point.velocity;
    if (target) {
        if (!disablePosition) target->SetPosition(rail.transform().TransformPoint(point.position));
        if (!disableOrientation) target->SetRotation(rail.transform().Rotation() * point.rotation);
    }
    return point.waypoint;
}

void PathZindleJoint::Describe(engine::Type<PathZindleJoint>& type) {
    type.Base<Component>()
        .Field("connectedPath", &PathZindleJoint::connectedPath)
        .Field("precision1", &PathZindleJoint::precision1)
        .Field("precision2", &PathZindleJoint::precision2)
        .Field("followPathOrientation", &PathZindleJoint::followPathOrientation)
        .Field("motor", &PathZindleJoint::motor)
        .Field("motorForce", &PathZindleJoint::motorForce)
        .AfterRead(&PathZindleJoint::checkPrecision);
}

void PathZindleJoint::checkPrecision() {
    requirePositive(precision1, "precision1", *this);
    requirePositive(precision2, "precision2", *this);
}

void PathZindleJoint::OnCreate() {
    _rb = GetComponent<engine::RigidBody>();
    _tr = transform();
}

// With the default precisions the coarse pass tries 0, 0.01 and so on up to 0.99. The fine pass
// then tries 400 positions 0.00005 apart, from one coarse step below the winner to just short of
// one above it. The coarse winner alone fixes that neighbourhood, so `precision1` must be high
// enough to land near the right bend.
float PathZindleJoint::nearestPosition() const {
    const PathZindle& rail = *connectedPath;
    const Vector3 body = _tr->Position();
    const auto distanceAt = [&](float p) { return engine::Distance(body, RailPointInWorld(rail, p)); };

    const float coarse = 1.0F / static_cast<float>(precision1);
    float best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int k = 0; k < precision1; ++k) {
        const float p = static_cast<float>(k) * coarse;
        const float d = distanceAt(p);
        // Only a strictly nearer position replaces the best, so the lowest of equal ones wins, and
        // the answer stays 0 when no distance is a number.
        if (d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    const float fine = coarse / static_cast<float>(precision2);
    const float from = best - coarse;
    float refined = best;
    for (int k = 0; k < 2 * precision2; ++k) {
        const float p = from + static_cast<float>(k) * fine;
        const float d = distanceAt(p);
        if (d < bestDistance) {
            refined = p;
            bestDistance = d;
        }
    }
    return wrapBelowZero(rail, refined);
}

void PathZindleJoint::OnPhysicsStep() {
    if (!connectedPath) return;
    // The precisions are public and can change after they were read, so they are checked before
    // each search.
    checkPrecision();
    const PathZindle& rail = *connectedPath;
    const float p = nearestPosition();
    _tr->SetPosition(RailPointInWorld(rail, p));
    if (followPathOrientation && !rail.disableOrientation) {
        _tr->SetRotation(rail.transform().Rotation() * rail.PointAt(p).rotation);
    }
    // Without a rigid body beside it this throws `MissingReference`, once the transform is on the rail.
    const Vector3 direction = rail.transform().TransformDirection(rail.GetFaceForwardForPos(p) * engine::Axis::Forward);
    // Keeps only the part of the velocity that runs along the rail: on a rail heading along X, (3,
    // 4, 0) becomes (3, 0, 0). Without this the body would keep pulling off the rail between
    // steps.
    _rb->velocity = direction * engine::Dot(direction, _rb->velocity);
    if (motor) _rb->AddForce(direction * static_cast<float>(motorForce));
}

void PathZindleFollower::Describe(engine::Type<PathZindleFollower>& type) {
    type.Base<Component>()
        .Field("pathZindle", &PathZindleFollower::pathZindle)
        .Field("pathZindleAnimator", &PathZindleFollower::pathZindleAnimator)
        .Field("target", &PathZindleFollower::target)
        .Field("precision", &PathZindleFollower::precision)
        .Field("accurate", &PathZindleFollower::accurate)
        .Field("waypointsOnly", &PathZindleFollower::waypointsOnly)
        .Field("lerpPosition", &PathZindleFollower::lerpPosition)
        .Field("lerpFactor", &PathZindleFollower::lerpFactor)
        .AfterRead(&PathZindleFollower::checkPrecision);
}

void PathZindleFollower::checkPrecision() {
    requirePositive(precision, "precision", *this);
}

void PathZindleFollower::OnCreate() {
    // A reference set beforehand is kept. Otherwise a path on the same object is preferred, and an
    // animator is looked for only when there is none.
    if (pathZindle || pathZindleAnimator) return;
    pathZindle = GetComponent<PathZindle>();
    if (!pathZindle) pathZindleAnimator = GetComponent<PathZindleAnimator>();
}

Ref<PathZindle> PathZindleFollower::Path() const {
    if (pathZindle) return pathZindle;
    return pathZindleAnimator ? pathZindleAnimator->pathZindle : nullptr;
}

float PathZindleFollower::CurrentPos() const {
    if (pathZindle) return pathZindle->currentPos;
    return pathZindleAnimator ? pathZindleAnimator->currentPos : 0;
}

void PathZindleFollower::SetCurrentPos(float value) {
    // The path takes precedence here as in `Path` and `CurrentPos`, so the position read and the
    // one written belong to the same object.
    if (pathZindle) {
        pathZindle->SetCurrentPos(value);
        pathZindle->UpdateTarget();
    } else if (pathZindleAnimator) {
        pathZindleAnimator->currentPos = value;
        pathZindleAnimator->UpdateTarget();
    }
}

Vector3 PathZindleFollower::PointOfView() const {
    const Ref<PathZindle> path = Path();
    return path ? RailPointInWorld(*path, CurrentPos()) : Vector3(0);
}

Vector3 PathZindleFollower::GetPositionForPos(float p) const {
    const Ref<PathZindle> path = Path();
    return path ? RailPointInWorld(*path, p) : Vector3(0);
}

// Needs a target and a positive `precision`, both checked by `OnFrame`. Unlike the joint's search
// it can answer slightly below 0, which `OnFrame` brings back into range.
float PathZindleFollower::nearestPosition(const PathZindle& path) const {
    const Vector3 wanted = target->Position();
    const auto distanceAt = [&](float p) { return engine::Distance(wanted, RailPointInWorld(path, p)); };
    const float coarse = 1.0F / static_cast<float>(precision);
    float best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int k = 0; k < precision; ++k) {
        const float p = static_cast<float>(k) * coarse;
        const float d = distanceAt(p);
        if (d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    if (!accurate) return best;
    const float fine = coarse / 100;
    const float from = best - coarse;
    float refined = best;
    for (int k = 0; k < 200; ++k) {
        const float p = from + static_cast<float>(k) * fine;
        const float d = distanceAt(p);
        // On an open rail the positions below 0 all measure the same as 0, so the strict
        // comparison never picks them; a negative answer therefore comes only from a looping rail.
        if (d < bestDistance) {
            refined = p;
            bestDistance = d;
        }
    }
    return refined;
}

float PathZindleFollower::nearestWaypointPosition(const PathZindle& path) const {
    const Vector3 wanted = target->Position();
    int nearest = 0;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < path.waypoints.size(); ++i) {
        const float d = engine::Distance(wanted, path.transform().TransformPoint(path.waypoints[i].position));
        if (d < nearestDistance) {
            nearest = static_cast<int>(i);
            nearestDistance = d;
        }
    }
    // A presampled rail measures position by distance, so the waypoint's position is the length
    // before its first sample over the total. Distances 2, 3 and 5 tagged with waypoints 0, 0 and
    // 1, and a total of 10, put waypoint 1 at 5 / 10 = 0.5.
    if (path.PresampledPath()) {
        const PathSamples& samples = path.Samples();
        float before = 0;
        for (std::size_t i = 0; i < samples.waypoints.size() && samples.waypoints[i] != nearest; ++i) {
            before += samples.distances[i];
        }
        return samples.totalDistance > 0 ? before / samples.totalDistance : 0;
    }
    // Without samples the rail is asked which waypoint each position belongs to, and the first
    // match is taken, so the answer is a multiple of 1 / `precision`. The scan stops short of 1,
    // which is the answer when nothing matched.
    for (int k = 0; k < precision; ++k) {
        const float p = static_cast<float>(k) / static_cast<float>(precision);
        if (path.GetWaypointFromPos(p) == nearest) return p;
    }
    return 1;
}

void PathZindleFollower::OnFrame() {
    checkPrecision();
    const Ref<PathZindle> path = Path();
    // With no target or no waypoints the wanted position stays 0, so the follower heads back to
    // the start.
    float a = 0;
    if (path && target && !path->waypoints.empty()) {
        a = waypointsOnly ? nearestWaypointPosition(*path) : nearestPosition(*path);
    }
    const float current = CurrentPos();
    // Takes the shorter way round a loop. From 0.95 to a wanted 0.05 the candidate 1.05 is nearer,
    // so the position goes on forward over the seam and not back along the whole rail.
    if (path && path->loop) {
        const float original = a;
        if (std::abs(original + 1 - current) < std::abs(a - current)) a = original + 1;
        if (std::abs(original - 1 - current) < std::abs(a - current)) a = original - 1;
    }
    // Closes the given share of the gap on each frame: from 0.95 towards 1.05, a factor of 0.1
    // gives 0.96.
    if (lerpPosition) a = current + (a - current) * engine::Clamp01(lerpFactor);
    if (!std::isfinite(a)) return;
    // Brings the position back into 0 to 1 after the detour over the seam: 1.05 loses 1 and
    // becomes 0.05, and -0.05 gains 1 and becomes 0.95. Exactly 1 is left as it is.
    if (a > 1) a -= std::ceil(a - 1);
    if (a < 0) a += std::ceil(-a);
    SetCurrentPos(a);
}

void DistributeOnPath::Describe(engine::Type<DistributeOnPath>& type) {
    type.Base<Component>()
        .Field("target", &DistributeOnPath::target)
        .Field("count", &DistributeOnPath::count)
        .Field("startingFrom", &DistributeOnPath::startingFrom)
        .Field("endTo", &DistributeOnPath::endTo)
        .Field("path", &DistributeOnPath::path)
        .Operation("Generate", &DistributeOnPath::Generate);
}

void DistributeOnPath::Generate() {
    count = std::max(count, 0);
    Transform& self = transform();
    // Runs from the last child down so that the indices still to be visited do not shift, and
    // destroys at once because the loop below relies on the new child count.
    for (int i = self.ChildCount() - 1; i >= count; --i) engine::DestroyImmediate(self.Child(i).sceneObject());
    while (self.ChildCount() < count) {
        const Ref<engine::SceneObject> item = engine::Instantiate(target, self);
        item->transform().SetLocalScale(Vector3(1));
    }
    // The items are made even without a path, which fails the placing of the first.
    for (int i = 0; i < count; ++i) {
        // Dividing by `count` leaves `endTo` itself free: four items from 0 to 1 stand at 0, 0.25,
        // 0.5 and 0.75, so on a closed loop the last does not land on the first.
        const float p = startingFrom + (endTo - startingFrom) * static_cast<float>(i) / static_cast<float>(count);
        const PathSamples::Point point = path->PointAt(p);
        Transform& item = self.Child(i);
        item.SetPosition(path->transform().TransformPoint(point.position));
        item.SetRotation(self.Rotation() * point.rotation);
    }
}

}  // namespace kvr::boardview
