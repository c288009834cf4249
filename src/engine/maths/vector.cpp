/*
 * Builds rotations, angles, a damped approach and transform matrices on glm's types. Directions
 * need not be of unit length: they are normalised or their lengths cancel out, and a zero vector
 * is handled as a case of its own. LookRotation falls back on FromToRotation, which falls back on
 * AngleAxis, and ToEuler undoes the turns in the order in which FromEuler composes them.
 */
#include "engine/maths/vector.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace kvr::engine {
namespace {

bool isZero(Vector3 vector) {
    return vector == Vector3(0);
}

// Crossing with a nearly parallel axis would give almost zero, so (1, 0, 0) is crossed with up and
// gives (0, 0, 1).
Vector3 anyPerpendicular(Vector3 unit) {
    return Normalized(Cross(unit, std::abs(unit.x) < 0.9F ? Axis::Right : Axis::Up));
}

/// Rounding noise just below zero must read as 0, not as 359.9999.
float wrapDegrees(float radians) {
    const float degrees = radians * Rad2Deg;
    return std::abs(degrees) < 1e-4F ? 0 : Repeat(degrees, 360);
}

}  // namespace

float Angle(Vector3 from, Vector3 to) {
    // Both arguments carry the product of the two lengths, which cancels out. Unlike an arc
    // cosine, this stays accurate near 0 and 180 degrees.
    return std::atan2(Magnitude(Cross(from, to)), Dot(from, to)) * Rad2Deg;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
    const float frequency = 2 / std::max(smoothTime, 1e-4F);
    const float decay = std::exp(-frequency * deltaTime);
    const Vector3 offset = current - target;
    // Closed solution of the damped spring. With smoothTime 1, deltaTime 0.5, offset 10 and no
    // velocity, frequency is 2, decay 0.368 and drift 10, so 7.36 remains with a velocity of
    // -7.36.
    const Vector3 drift = (velocity + frequency * offset) * deltaTime;
    const Vector3 remaining = (offset + drift) * decay;
    const bool overshoots = Dot(offset, remaining) < 0;
    velocity = overshoots ? Vector3(0) : (velocity - frequency * drift) * decay;
    return overshoots ? target : target + remaining;
}

Quaternion Normalized(Quaternion rotation) {
    return glm::normalize(rotation);
}
Quaternion Inverse(Quaternion rotation) {
    return glm::conjugate(Normalized(rotation));
}

float Angle(Quaternion a, Quaternion b) {
    const Quaternion between = Inverse(a) * Normalized(b);
    // The absolute w treats a quaternion and its negation as one turn, which keeps the result
    // within 0 to 180.
    return 2 * std::atan2(Magnitude(Vector3(between.x, between.y, between.z)), std::abs(between.w)) * Rad2Deg;
}

Quaternion Lerp(Quaternion from, Quaternion to, float t) {
    const float share = Clamp01(t);
    return Normalized(from * (1 - share) + to * (share * Sign(Dot(from, to))));
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) {
    return SlerpUnclamped(from, to, Clamp01(t));
}

Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t) {
    return Normalized(glm::slerp(Normalized(from), Normalized(to), t));
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = Normalized(axis);
    return isZero(unit) ? Quaternion() : glm::angleAxis(degrees * Deg2Rad, unit);
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 start = Normalized(from);
    const Vector3 end = Normalized(to);
    if (Dot(start, end) < -0.999999F) {
        return AngleAxis(180, anyPerpendicular(start));
    }
    // This is the half-angle quaternion times a factor that normalising removes: right to up gives
    // w = 1 and z = 1, a turn of 90 degrees about z. Opposite directions would give zero, hence
    // the branch above.
    return Normalized(Quaternion(1 + Dot(start, end), Cross(start, end)));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = Normalized(forward);
    const Vector3 x = Normalized(Cross(up, z));
    // `x` vanishes for a zero `forward` and for one parallel to `up`.
    if (isZero(x)) {
        return FromToRotation(Axis::Forward, z);
    }
    return glm::quat_cast(glm::mat3(x, Cross(z, x), z));
}

Quaternion FromEuler(Vector3 degrees) {
    return AngleAxis(degrees.y, Axis::Up) * AngleAxis(degrees.x, Axis::Right) * AngleAxis(degrees.z, Axis::Forward);
}

Vector3 ToEuler(Quaternion rotation) {
    const glm::mat3 m = glm::mat3_cast(Normalized(rotation));
    // The pitch comes back within 90 degrees of level, so (100, 0, 0) reads as (80, 180, 180).
    const float cosPitch = std::hypot(m[2].x, m[2].z);
    const float pitch = std::atan2(-m[2].y, cosPitch);
    // Looking straight up or down, yaw and roll turn about the same axis; yaw takes all of it.
    if (cosPitch < 1e-4F) {
        return {wrapDegrees(pitch), wrapDegrees(std::atan2(-m[0].z, m[0].x)), 0};
    }
    return {wrapDegrees(pitch), wrapDegrees(std::atan2(m[2].x, m[2].z)), wrapDegrees(std::atan2(m[0].y, m[1].y))};
}

Matrix4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    Matrix4 matrix = glm::mat4_cast(Normalized(rotation));
    matrix[0] *= scale.x;
    matrix[1] *= scale.y;
    matrix[2] *= scale.z;
    matrix[3] = Vector4(translation, 1);
    return matrix;
}

Matrix4 Inverse(const Matrix4& matrix) {
    // Turns away a determinant that is zero, subnormal, infinite or not a number. A uniform scale
    // of 1e-13 already gives 1e-39, and so the zero matrix.
    return std::isnormal(glm::determinant(matrix)) ? glm::inverse(matrix) : Matrix4(0);
}

}  // namespace kvr::engine
