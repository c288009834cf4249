/*
 * Interpolates along cubic Bezier curves: one template serves vectors and floats, and rotations go
 * through nested spherical steps.
 */
#include "boardview/paths/splines.h"

#include <cmath>

namespace kvr::boardview {

using engine::Quaternion;
using engine::Slerp;
using engine::Vector3;

namespace {

template <class T>
T bezier(T p0, T p1, T p2, T p3, float t) {
    const float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

}  // namespace

Vector3 Vector3Bezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    return bezier(p0, p1, p2, p3, t);
}

float FloatBezier(float p0, float p1, float p2, float p3, float t) {
    return bezier(p0, p1, p2, p3, t);
}

Quaternion QuaternionNormalize(Quaternion q) {
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // Negated so that a NaN length gives no rotation too; a test for length <= 0 would let it
    // through.
    if (!(length > 0)) return {};
    return {q.w / length, q.x / length, q.y / length, q.z / length};
}

Quaternion QuaternionBezier(Quaternion p, Quaternion prevP, Quaternion nextP, Quaternion nextNextP, float t) {
    // Slerp stops at a factor of 1, so 2 yields the second rotation itself and a1 lies halfway
    // from p to nextP.
    const Quaternion a1 = QuaternionNormalize(Slerp(Slerp(prevP, p, 2), nextP, 0.5F));
    const Quaternion a2 = QuaternionNormalize(Slerp(Slerp(p, nextP, 2), nextNextP, 0.5F));
    const Quaternion b2 = QuaternionNormalize(Slerp(a2, nextP, 2));
    const Quaternion q01 = Slerp(p, a1, t);
    const Quaternion q12 = Slerp(a1, b2, t);
    const Quaternion q23 = Slerp(b2, nextP, t);
    // Gives p at t = 0 and nextP at t = 1, so neighbouring segments meet.
    return Slerp(Slerp(q01, q12, t), Slerp(q12, q23, t), t);
}

}  // namespace kvr::boardview
