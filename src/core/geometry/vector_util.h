#pragma once

#include "engine/canvas/canvas_element.h"
#include "engine/maths/scalar.h"
#include "engine/maths/vector.h"
#include "engine/scene/transform.h"

namespace kvr::core {

namespace FloatUtil {

using engine::Clamp01;

/// The bounds may come in either order.
float Clamp(float value, float clamp1, float clamp2);
inline bool Approximately(float lhs, float rhs) {
    return engine::Approximately(lhs, rhs);
}
/// Both zeros hash alike, and so does every value that is not a number.
std::int32_t GetHashCode(float value);

}  // namespace FloatUtil

namespace VectorUtil {

using engine::Vector2;
using engine::Vector3;
using engine::VectorOf;

inline float SquaredDistance(Vector3 a, Vector3 b) {
    return engine::SqrMagnitude(a - b);
}
inline Vector2 ToV2(float f) {
    return Vector2(f);
}
inline Vector2 ToV2(Vector3 v) {
    return {v.x, v.y};
}
inline Vector3 ToV3(float f) {
    return Vector3(f);
}
inline Vector3 ToV3(Vector2 v) {
    return {v, 0};
}

// Component by component.

template <glm::length_t N>
VectorOf<N> Abs(VectorOf<N> v) {
    return glm::abs(v);
}
/// `min` is tested first.
template <glm::length_t N>
VectorOf<N> Clamp(VectorOf<N> input, VectorOf<N> min, VectorOf<N> max) {
    for (glm::length_t i = 0; i < N; ++i) input[i] = engine::Clamp(input[i], min[i], max[i]);
    return input;
}
template <glm::length_t N>
VectorOf<N> Clamp01(VectorOf<N> v) {
    return Clamp(v, VectorOf<N>(0), VectorOf<N>(1));
}
/// Each to within a millionth of its own size, where `engine::Approximately` goes by the distance.
template <glm::length_t N>
bool Approximately(VectorOf<N> v, VectorOf<N> other) {
    for (glm::length_t i = 0; i < N; ++i) {
        if (!FloatUtil::Approximately(v[i], other[i])) return false;
    }
    return true;
}

// Copies with one component replaced, or added to.

template <glm::length_t N>
VectorOf<N> withX(VectorOf<N> v, float x) {
    v.x = x;
    return v;
}
template <glm::length_t N>
VectorOf<N> withY(VectorOf<N> v, float y) {
    v.y = y;
    return v;
}
inline Vector3 withZ(Vector3 v, float z) {
    return {v.x, v.y, z};
}
template <glm::length_t N>
VectorOf<N> plusX(VectorOf<N> v, float x) {
    return withX(v, v.x + x);
}
template <glm::length_t N>
VectorOf<N> plusY(VectorOf<N> v, float y) {
    return withY(v, v.y + y);
}
inline Vector3 plusZ(Vector3 v, float z) {
    return withZ(v, v.z + z);
}

/// The way from an anchor towards the middle: (1, -1, 0) for the upper left.
Vector3 GetTextAnchorOffsetScale(engine::TextAnchor anchor);
/// In radians; negative when `fromVector` points against `toVectorsRight`.
float GetSignedAngleBetweenVectors(Vector3 fromVector, Vector3 toVector, Vector3 toVectorsRight);
/// Makes the local rotation the turn about `planeNormal` by that angle.
void FaceAlongPlane(engine::Transform& transform, Vector3 directionToFace, Vector3 destRight, Vector3 originalFacing,
                    Vector3 planeNormal);
/// Signed, and in units of the normal's length.
float PlanePointDistance(Vector3 planeCenter, Vector3 planeNormal, Vector3 point);
std::int32_t GetHashCode(Vector3 v);

}  // namespace VectorUtil

namespace QuaternionUtil {

/// Component by component.
bool Approximately(engine::Quaternion q, engine::Quaternion other);
/// For a matrix without scale.
engine::Quaternion QuaternionFromMatrix(const engine::Matrix4& m);

}  // namespace QuaternionUtil
}  // namespace kvr::core
