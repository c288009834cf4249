/*
 * Holds the arithmetic of a move along a path: the next position for a frame, waypoints bent
 * toward a target, and the scale on the way. The functions keep no state, so the caller stores the
 * position and passes it in again.
 */
#include "boardview/paths/path_motion.h"

#include <algorithm>
#include <cmath>

#include "boardview/paths/splines.h"
#include "engine/maths/scalar.h"

namespace kvr::boardview {

using engine::Vector3;

// From 0.9, a rate of 0.5 over 0.4 seconds leads to 1.1. A looping path continues at 0.1 with
// `reached` still 1.1; any other stops at 1, completed.
PathAdvance AdvancePath(float position, float rate, float seconds, bool loop, int waypointCount) {
    const float next = waypointCount == 1 ? 1 : position + rate * seconds;
    const float step = next - position;
    PathAdvance advance{next};
    advance.reached = next;
    if (advance.position >= 1) {
        if (loop) {
            advance.position -= 1;
        } else {
            advance = {1, true, true, next};
        }
    } else if (advance.position <= 0 && step < 0) {
        if (loop) {
            advance.position += 1;
        } else {
            advance = {0, false, true, next};
        }
    }
    return advance;
}

// The weight works on each axis separately, negative parts counting as 0: from 2 toward 10 with
// weight 0.5 gives 6, before the delta is taken off.
Vector3 WeightedPosition(const Waypoint& waypoint, Vector3 destination) {
    const Vector3 pull = glm::max(waypoint.weight, Vector3(0));
    return waypoint.PositionCache + (destination - waypoint.PositionCache) * pull -
           waypoint.DestinationDelta * waypoint.DeltaWeight;
}

Vector3 RelativeWeightedPosition(const Waypoint& waypoint, Vector3 destination, const engine::Matrix4& startMatrix) {
    const Vector3 tie = glm::min(waypoint.weight, Vector3(0));
    // The limit applies to the squared length: a weight of -0.3 on one axis gives 0.09 and stays
    // with the target, -0.4 gives 0.16 and ties all three axes to the start.
    if (engine::SqrMagnitude(tie) > 0.1F) return engine::MultiplyPoint(startMatrix, waypoint.PositionCache * -tie);
    return destination + glm::max(waypoint.weight, Vector3(0)) * waypoint.PositionCache;
}

Vector3 PositiveEuler(engine::Quaternion rotation) {
    const Vector3 degrees = engine::ToEuler(rotation);
    return {engine::Repeat(degrees.x, 360), engine::Repeat(degrees.y, 360), engine::Repeat(degrees.z, 360)};
}

// From scale 1 to 3 at the middle, with a curve value of 0.5, `Multiply` gives 2 * 0.5 = 1 and
// `Lerp` gives 1 + 2 * 0.5 = 2.
Vector3 ScaleAtPos(float p, const engine::AnimationCurve& curve, ScaleCurveMode mode, Vector3 startScale,
                   Vector3 endScale) {
    const float c = curve.Evaluate(p);
    if (mode == ScaleCurveMode::Multiply) return (startScale + (endScale - startScale) * std::clamp(p, 0.0F, 1.0F)) * c;
    return startScale + (endScale - startScale) * c;
}

Vector3 RelativeScaleAtPos(const PathShape& path, float p, Vector3 startScale, Vector3 endScale) {
    if (path.waypoints.empty()) return startScale;
    const PathSegment segment = path.SegmentAt(p);
    const Waypoint& a = path.waypoints[segment.from];
    const Waypoint& b = path.waypoints[segment.to];
    const Vector3 multiplier =
        Vector3Bezier(a.scaleMultiplier, a.scaleMultiplier, b.scaleMultiplier, b.scaleMultiplier, segment.t);
    const float blend = std::clamp(FloatBezier(a.scalePos, a.scalePos, b.scalePos, b.scalePos, segment.t), 0.0F, 1.0F);
    return (startScale + (endScale - startScale) * blend) * multiplier;
}

}  // namespace kvr::boardview
