#pragma once

#include <boost/describe/enum.hpp>

#include "boardview/paths/path_shape.h"
#include "engine/maths/curve.h"

namespace kvr::boardview {

/// Where one frame takes a path's position, and whether that ended or stopped the path.
struct PathAdvance {
    float position = 0;
    /// Reached the end of a path that does not loop.
    bool completed = false;
    /// Clamped at either end of a path that does not loop.
    bool stopped = false;
    /// The position before a looping path wraps round: the frame that crosses the end passes its unblock point too.
    float reached = 0;
};

/// Moves `position` by `rate` · `seconds`; a single waypoint is reached at once. A looping path wraps round. The
/// low end stops a path only after a backward step, so a step of no time (a first frame, time stopped) never ends it.
PathAdvance AdvancePath(float position, float rate, float seconds, bool loop, int waypointCount);

/// A waypoint's position bent toward the target `destination` (in the path's local space, the start at its origin).
engine::Vector3 WeightedPosition(const Waypoint& waypoint, engine::Vector3 destination);
/// A waypoint's position for a path laid relative to the start and target: tied to the start through `startMatrix`
/// when its weight leans clearly backward, else placed about the target.
engine::Vector3 RelativeWeightedPosition(const Waypoint& waypoint, engine::Vector3 destination,
                                         const engine::Matrix4& startMatrix);
/// Euler degrees with each angle in [0, 360).
engine::Vector3 PositiveEuler(engine::Quaternion rotation);

BOOST_DEFINE_ENUM_CLASS(ScaleCurveMode, Lerp, Multiply)

/// The scale at `p` between the start's and the target's: `curve` gives the blend (`Lerp`) or multiplies the
/// straight blend (`Multiply`).
engine::Vector3 ScaleAtPos(float p, const engine::AnimationCurve& curve, ScaleCurveMode mode,
                           engine::Vector3 startScale, engine::Vector3 endScale);
/// The scale of a relative path: blended by the waypoints' `scalePos` and multiplied by their `scaleMultiplier`.
engine::Vector3 RelativeScaleAtPos(const PathShape& path, float p, engine::Vector3 startScale,
                                   engine::Vector3 endScale);

}  // namespace kvr::boardview
