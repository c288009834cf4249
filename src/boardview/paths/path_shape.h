#pragma once

#include <span>
#include <vector>

#include "boardview/paths/waypoint.h"
#include "engine/base/function_ref.h"

namespace kvr::boardview {

/// Where a position along a path falls: the segment from waypoint `from` to waypoint `to`, at local parameter `t`.
struct PathSegment {
    int from = 0;
    int to = 0;
    float t = 0;
};

/// A path's waypoints and whether it closes on itself; positions along it run from 0 to 1.
/// The path does not own the waypoints, which must outlive it.
struct PathShape {
    std::span<const Waypoint> waypoints;
    bool loop = false;

    /// With n waypoints, n - 1 segments, or n when looping. Needs at least one waypoint.
    PathSegment SegmentAt(float p) const;
    /// The index of the waypoint that starts the segment at `p`.
    int WaypointAt(float p) const { return SegmentAt(p).from; }

    engine::Vector3 PositionAt(float p) const;
    /// Eased between the waypoints' speeds by their variations; 1 without waypoints.
    float VelocityAt(float p) const;
    /// Between the waypoints' own rotations (`rotationOf`), along a smooth rotation spline.
    engine::Quaternion RotationAt(float p, engine::FunctionRef<engine::Quaternion(int)> rotationOf) const;
    /// Facing along the path, looking ahead by `bias`; no rotation with fewer than two waypoints.
    engine::Quaternion FaceForwardAt(float p, float bias) const;
};

/// A waypoint's own rotation: looking from it toward its `lookAt`, given in the path's local space, or its Euler
/// angles.
engine::Quaternion WaypointRotation(const Waypoint& waypoint, const engine::Vector3* lookAtInPathSpace);

/// Tables of evenly spaced samples along a path, which make the motion uniform in distance and cost one interpolation.
struct PathSamples {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Quaternion> rotations;
    std::vector<float> velocities;
    std::vector<int> waypoints;
    /// From the sample before; 0 for the first.
    std::vector<float> distances;
    /// From the first sample, summed in order: a look-up halves its way to the wanted distance.
    std::vector<float> reached;
    float totalDistance = 0;

    /// Refills the tables with `count` samples; with no waypoints they stay zero. Throws `ArgumentException` for fewer
    /// than two samples, which leave no step between them.
    void Build(const PathShape& path, int count, engine::FunctionRef<engine::Quaternion(float)> rotationAt);

    struct Point {
        engine::Vector3 position{0};
        engine::Quaternion rotation;
        float velocity = 0;
        int waypoint = 0;
    };
    /// The point at `p`, read as a fraction of the total distance. A path of zero length stays at its first sample.
    /// `rotation` is the interpolated sample's; the waypoint at p >= 1 is the first when looping, else the last.
    Point At(float p, const PathShape& path) const;

private:
    /// The sample that ended the step of the last look-up.
    mutable std::size_t lastFound = 0;
};

}  // namespace kvr::boardview
