#pragma once

#include "engine/maths/vector.h"

/// The spline arithmetic of paths.
namespace kvr::boardview {

/// The cubic Bezier (1-t)^3 p0 + 3(1-t)^2 t p1 + 3(1-t) t^2 p2 + t^3 p3.
engine::Vector3 Vector3Bezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, float t);
float FloatBezier(float p0, float p1, float p2, float p3, float t);

/// A smooth rotation between `p` and `nextP` that also heeds the rotations before and after them. Every spherical
/// step clamps its factor to [0, 1], so equal neighbours give that rotation for any t.
engine::Quaternion QuaternionBezier(engine::Quaternion p, engine::Quaternion prevP, engine::Quaternion nextP,
                                    engine::Quaternion nextNextP, float t);
/// Divided by its length, or no rotation when the length is 0.
engine::Quaternion QuaternionNormalize(engine::Quaternion q);

}  // namespace kvr::boardview
