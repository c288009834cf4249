/*
 * Offers stateless helpers for clamping, hashing, angles and rotations. The vector hash builds on
 * the float hash, and facing along a plane builds on the signed angle.
 */
#include "core/geometry/vector_util.h"

#include <bit>
#include <cmath>

namespace kvr::core {

using namespace engine;

float FloatUtil::Clamp(float value, float clamp1, float clamp2) {
    return engine::Clamp(value, std::min(clamp1, clamp2), std::max(clamp1, clamp2));
}

std::int32_t FloatUtil::GetHashCode(float value) {
    // Negative zero has its sign bit set and NaN has many bit patterns, so each is folded into one
    // value before the bits are read.
    if (std::isnan(value)) value = std::numeric_limits<float>::quiet_NaN();
    return value == 0 ? 0 : std::bit_cast<std::int32_t>(value);
}

std::int32_t VectorUtil::GetHashCode(Vector3 v) {
    // The shifts make the order of components count: (1, 2, 0) gives 0x3F800000, but (2, 1, 0)
    // gives 0xBE000000.
    return FloatUtil::GetHashCode(v.x) ^ (FloatUtil::GetHashCode(v.y) << 2) ^ (FloatUtil::GetHashCode(v.z) >> 2);
}

Vector3 VectorUtil::GetTextAnchorOffsetScale(TextAnchor anchor) {
    if (anchor < TextAnchor::UpperLeft || anchor > TextAnchor::LowerRight) return Vector3(0);
    // Anchors run row by row, three to a row: 8 is row 2, column 2, and gives (-1, 1, 0).
    const auto [row, column] = std::div(static_cast<int>(anchor), 3);
    return {1 - column, row - 1, 0};
}

float VectorUtil::GetSignedAngleBetweenVectors(Vector3 fromVector, Vector3 toVector, Vector3 toVectorsRight) {
    const Vector3 from = Normalized(fromVector);
    // Rounding can push the dot product of parallel unit vectors just past 1, where acos would
    // give NaN.
    const float angle = std::acos(FloatUtil::Clamp(Dot(from, Normalized(toVector)), -1, 1));
    return Dot(from, Normalized(toVectorsRight)) < 0 ? -angle : angle;
}

void VectorUtil::FaceAlongPlane(Transform& transform, Vector3 directionToFace, Vector3 destRight,
                                Vector3 originalFacing, Vector3 planeNormal) {
    const float radians = GetSignedAngleBetweenVectors(originalFacing, directionToFace, destRight);
    // The angle is in radians, and `AngleAxis` takes degrees.
    transform.SetLocalRotation(AngleAxis(radians * Rad2Deg, planeNormal));
}

float VectorUtil::PlanePointDistance(Vector3 planeCenter, Vector3 planeNormal, Vector3 point) {
    return Dot(planeNormal, point - planeCenter);
}

bool QuaternionUtil::Approximately(Quaternion q, Quaternion other) {
    return VectorUtil::Approximately(Vector4(q.x, q.y, q.z, q.w), Vector4(other.x, other.y, other.z, other.w));
}

Quaternion QuaternionUtil::QuaternionFromMatrix(const Matrix4& m) {
    const auto part = [&](float x, float y, float z, float sign) {
        // The diagonal gives each part's size and the sign comes from the off-diagonal
        // differences. Rounding can take the sum slightly below zero, hence the max before the
        // root. The identity gives w = sqrt(4) / 2 = 1 and zero for the rest.
        return Sign(sign) * std::sqrt(std::max(0.0F, 1 + x * m[0][0] + y * m[1][1] + z * m[2][2])) / 2;
    };
    return {part(1, 1, 1, 1), part(1, -1, -1, m[1][2] - m[2][1]), part(-1, 1, -1, m[2][0] - m[0][2]),
            part(-1, -1, 1, m[0][1] - m[1][0])};
}

}  // namespace kvr::core
