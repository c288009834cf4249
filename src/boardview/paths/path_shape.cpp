/*
 * Evaluates a path of waypoints at a position p and resamples it by distance. `SegmentAt` gives
 * each stretch between two waypoints an equal share of p, however long it is, and the other
 * evaluations blend within that stretch. `PathSamples::Build` records the results at even steps of
 * p with the distance covered so far; `At` then reads them by share of the total distance, so
 * equal changes of p cover about equal lengths. `Build` must run before `At` has anything to read.
 */
#include "boardview/paths/path_shape.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "boardview/paths/splines.h"
#include "engine/base/exceptions.h"

namespace kvr::boardview {

using engine::Quaternion;
using engine::Vector3;

namespace {

// The remainder takes the sign of `index`, so the count is added before a second remainder: -1 of
// 4 gives 3. The count must not be 0.
int wrap(int index, int count) {
    return ((index % count) + count) % count;
}

// The handle decides how early the velocity moves toward the neighbour's: between 1 and 3, the
// waypoint at 1 gets the handle 2 for `Medium`, 3 for `Fast` and its own 1 otherwise.
float easedHandle(VelocityVariation variation, float own, float other) {
    switch (variation) {
        case VelocityVariation::Medium:
            return (own + other) / 2;
        case VelocityVariation::Fast:
            return other;
        default:
            return own;
    }
}

}  // namespace

// A loop has one more segment, from the last waypoint back to the first. With 4 open waypoints
// there are 3: p = 0.5 scales to 1.5, giving waypoints 1 and 2 with t = 0.5. At p = 1 the index
// runs past the last segment, which is why the evaluations below answer the end themselves first.
PathSegment PathShape::SegmentAt(float p) const {
    const int count = static_cast<int>(waypoints.size());
    const int segments = loop ? count : count - 1;
    if (segments <= 0) return {};
    const int from = wrap(static_cast<int>(std::floor(p * static_cast<float>(segments))), count);
    const float t = (p - static_cast<float>(from) / static_cast<float>(segments)) * static_cast<float>(segments);
    return {from, wrap(from + 1, count), t};
}

Vector3 PathShape::PositionAt(float p) const {
    if (waypoints.empty()) return Vector3(0);
    if (waypoints.size() == 1 || p == 0) return waypoints.front().position;
    if (p >= 1) return (loop ? waypoints.front() : waypoints.back()).position;
    const PathSegment segment = SegmentAt(p);
    const Waypoint& a = waypoints[segment.from];
    const Waypoint& b = waypoints[segment.to];
    // The tangents are offsets from their waypoint, so they are added to its position to give the
    // curve's handles.
    return Vector3Bezier(a.position, a.position + a.outTangent, b.position + b.inTangent, b.position, segment.t);
}

float PathShape::VelocityAt(float p) const {
    if (waypoints.empty()) return 1;
    if (waypoints.size() == 1) return waypoints.front().velocity;
    if (p >= 1) return (loop ? waypoints.front() : waypoints.back()).velocity;
    const PathSegment segment = SegmentAt(p);
    const Waypoint& a = waypoints[segment.from];
    const Waypoint& b = waypoints[segment.to];
    return FloatBezier(a.velocity, easedHandle(a.outVariation, a.velocity, b.velocity),
                       easedHandle(b.inVariation, b.velocity, a.velocity), b.velocity, segment.t);
}

Quaternion PathShape::RotationAt(float p, engine::FunctionRef<Quaternion(int)> rotationOf) const {
    const int count = static_cast<int>(waypoints.size());
    if (count == 0) return {};
    if (count == 1) return rotationOf(0);
    if (p >= 1) return rotationOf(loop ? 0 : count - 1);
    const PathSegment segment = SegmentAt(p);
    const int a = segment.from;
    // The blend also takes the waypoint on either side of the segment. The indices wrap on an open
    // path too: in the first segment of 4 waypoints, number 3 serves as the one before 0.
    return QuaternionBezier(rotationOf(a), rotationOf(wrap(a - 1, count)), rotationOf(wrap(a + 1, count)),
                            rotationOf(wrap(a + 2, count)), segment.t);
}

Quaternion PathShape::FaceForwardAt(float p, float bias) const {
    if (waypoints.size() < 2) return {};
    Vector3 direction;
    if (loop) {
        // Starting a lap later names the same place on a loop and keeps p + `bias` positive for a
        // small backward bias: 0 with -0.01 looks at 0.99.
        if (p <= 0) p += 1;
        direction = PositionAt(std::fmod(p + bias, 1.0F)) - PositionAt(p);
    } else {
        direction = PositionAt(std::clamp(p + bias, 0.0F, 1.0F)) - PositionAt(p);
        // At the end there is nothing ahead: the last waypoint's handles give the direction.
        if (engine::SqrMagnitude(direction) < 1e-10F)
            direction = waypoints.back().outTangent - waypoints.back().inTangent;
    }
    return engine::LookRotation(direction, engine::Axis::Up);
}

// A null target means that the waypoint's own Euler angles apply.
Quaternion WaypointRotation(const Waypoint& waypoint, const Vector3* lookAtInPathSpace) {
    if (lookAtInPathSpace) return engine::LookRotation(*lookAtInPathSpace - waypoint.position, engine::Axis::Up);
    return engine::FromEuler(waypoint.rotation);
}

void PathSamples::Build(const PathShape& path, int count, engine::FunctionRef<Quaternion(float)> rotationAt) {
    if (count < 2)
        throw engine::ArgumentException(fmt::format("A sampled path needs at least 2 samples, not {}", count));
    const auto size = static_cast<std::size_t>(count);
    totalDistance = 0;
    positions.assign(size, Vector3(0));
    rotations.assign(size, Quaternion());
    velocities.assign(size, 0);
    waypoints.assign(size, 0);
    distances.assign(size, 0);
    reached.assign(size, 0);
    // The lists are already filled with zeros at full size, so a path without waypoints still
    // answers `At`, with the origin.
    if (path.waypoints.empty()) return;

    // Samples must be taken in order, as each measures its distance from the one before.
    const auto sample = [&](std::size_t k, float p) {
        positions[k] = path.PositionAt(p);
        rotations[k] = rotationAt(p);
        velocities[k] = path.VelocityAt(p);
        waypoints[k] = path.WaypointAt(p);
        distances[k] = k == 0 ? 0 : engine::Distance(positions[k - 1], positions[k]);
        totalDistance += distances[k];
        reached[k] = totalDistance;
    };
    const float step = 1.0F / static_cast<float>(count - 1);
    float p = 0;
    for (std::size_t k = 0; k + 1 < size; ++k, p += step) sample(k, p);
    // The last sample is set exactly on the end, since adding up `step` can miss 1 by rounding. On
    // a loop the end is the start, so it is taken at 0.
    sample(size - 1, path.loop ? 0.0F : 1.0F);
}

// With running distances 0, 2 and 6, p = 0.5 wants 3. The step ending at 6 is the first to reach
// it, and f = 1 - (6 - 3) / 4 = 0.25, a quarter of the way from sample 1 to sample 2.
PathSamples::Point PathSamples::At(float p, const PathShape& path) const {
    const int lastWaypoint = std::max(0, static_cast<int>(path.waypoints.size()) - 1);
    const float wanted = totalDistance * p;
    // The step that ends at the first sample reaching the wanted distance: no step is negative, so the running sums
    // are sorted, and none before that sample reaches it. A piece in flight asks for the same step or the next one.
    const auto first = reached.begin() + (reached.empty() ? 0 : 1);
    auto found = reached.end();
    for (std::size_t near = lastFound; near < lastFound + 2 && near < reached.size(); ++near) {
        // This accepts the same step that the binary search would find, so an index remembered
        // from elsewhere on the path, or from an earlier build, is passed over. Step 1 has no
        // lower bound to meet, because a wanted distance of 0 belongs to it.
        if (near >= 1 && reached[near] >= wanted && (near == 1 || reached[near - 1] < wanted)) {
            found = reached.begin() + static_cast<std::ptrdiff_t>(near);
            break;
        }
    }
    if (found == reached.end()) found = std::lower_bound(first, reached.end(), wanted);
    if (found != reached.end()) {
        const auto i = static_cast<std::size_t>(found - reached.begin()) - 1;
        // Remembered for the next call, so reading a sample changes the object although the method
        // is const.
        lastFound = i + 1;
        const float sum = *found;
        // A step of zero length, as on a path that keeps its place, is its own start.
        const float f = distances[i + 1] > 0 ? std::clamp(1 - (sum - wanted) / distances[i + 1], 0.0F, 1.0F) : 0.0F;
        // Most neighbouring samples turn alike, and between those there is nothing to blend.
        const engine::Quaternion& from = rotations[i];
        const engine::Quaternion& to = rotations[i + 1];
        // Position, rotation and velocity are blended, while the waypoint is the one recorded at
        // the start of the step.
        Point point{engine::Lerp(positions[i], positions[i + 1], f), from == to ? from : engine::Lerp(from, to, f),
                    velocities[i] + (velocities[i + 1] - velocities[i]) * f, waypoints[i]};
        // The step that reaches the end still carries its starting waypoint, so the arrival is
        // reported here.
        if (p >= 1) point.waypoint = path.loop ? 0 : lastWaypoint;
        return point;
    }
    // Reached when the wanted distance lies beyond the total, as for p above 1, or when nothing
    // has been built.
    if (positions.empty()) return {Vector3(0), Quaternion(), 0, lastWaypoint};
    return {positions.back(), rotations.back(), velocities.back(), lastWaypoint};
}

}  // namespace kvr::boardview
