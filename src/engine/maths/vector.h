#pragma once

#include "engine/maths/scalar.h"

#include <glm/ext/matrix_float4x4.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/ext/vector_float2.hpp>
#include <glm/ext/vector_float3.hpp>
#include <glm/ext/vector_float4.hpp>
#include <glm/ext/vector_int2.hpp>
#include <glm/geometric.hpp>

/// Space is left-handed: x right, y up, z forward. Angles are in degrees.
namespace kvr::engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
/// Constructed as (w, x, y, z); the default is no rotation.
using Quaternion = glm::quat;
/// `matrix[i]` is column i; the default is the identity.
using Matrix4 = glm::mat4;

namespace Axis {
inline const Vector3 Right{1, 0, 0};
inline const Vector3 Up{0, 1, 0};
inline const Vector3 Forward{0, 0, 1};
}  // namespace Axis

template <glm::length_t N>
using VectorOf = glm::vec<N, float>;

template <glm::length_t N>
float Dot(VectorOf<N> a, VectorOf<N> b) {
    return glm::dot(a, b);
}
template <glm::length_t N>
float SqrMagnitude(VectorOf<N> vector) {
    return glm::dot(vector, vector);
}
template <glm::length_t N>
float Magnitude(VectorOf<N> vector) {
    return glm::length(vector);
}
template <glm::length_t N>
float Distance(VectorOf<N> a, VectorOf<N> b) {
    return glm::distance(a, b);
}
inline Vector3 Cross(Vector3 a, Vector3 b) {
    return glm::cross(a, b);
}

/// Zero for a vector no longer than 1e-5.
template <glm::length_t N>
VectorOf<N> Normalized(VectorOf<N> vector) {
    const float length = Magnitude(vector);
    return length > 1e-5F ? vector / length : VectorOf<N>(0);
}

/// Closer than 1e-5. `==` on vectors is exact.
template <glm::length_t N>
bool Approximately(VectorOf<N> a, VectorOf<N> b) {
    return SqrMagnitude(a - b) < 9.9999994e-11F;
}

template <glm::length_t N>
VectorOf<N> LerpUnclamped(VectorOf<N> from, VectorOf<N> to, float t) {
    return from + (to - from) * t;
}
template <glm::length_t N>
VectorOf<N> Lerp(VectorOf<N> from, VectorOf<N> to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

template <glm::length_t N>
VectorOf<N> MoveTowards(VectorOf<N> current, VectorOf<N> target, float maxDelta) {
    const float distance = Distance(current, target);
    return distance <= maxDelta || distance == 0 ? target : LerpUnclamped(current, target, maxDelta / distance);
}

/// The unsigned angle between two directions; 0 when either is zero.
float Angle(Vector3 from, Vector3 to);
/// Critically damped approach to `target`; `velocity` carries the state from call to call.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime);

inline float Dot(Quaternion a, Quaternion b) {
    return glm::dot(a, b);
}
/// A quaternion differs from its negation here, although both turn alike.
inline bool Approximately(Quaternion a, Quaternion b) {
    return Dot(a, b) > 0.999999F;
}
/// The all-zero quaternion becomes no rotation.
Quaternion Normalized(Quaternion rotation);
Quaternion Inverse(Quaternion rotation);
float Angle(Quaternion a, Quaternion b);
/// Both take the short way round and clamp `t` to [0, 1].
Quaternion Lerp(Quaternion from, Quaternion to, float t);
Quaternion Slerp(Quaternion from, Quaternion to, float t);
Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t);
Quaternion AngleAxis(float degrees, Vector3 axis);
Quaternion FromToRotation(Vector3 from, Vector3 to);
/// Turns z to `forward` and y as near to `up` as it can; no rotation for a zero `forward`.
Quaternion LookRotation(Vector3 forward, Vector3 up = Axis::Up);
/// Turns about z, then x, then y.
Quaternion FromEuler(Vector3 degrees);
/// Each angle is in [0, 360).
Vector3 ToEuler(Quaternion rotation);

/// Scales, then rotates, then translates.
Matrix4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
/// All zero for a matrix that has no inverse.
Matrix4 Inverse(const Matrix4& matrix);
/// For affine matrices: there is no perspective division.
inline Vector3 MultiplyPoint(const Matrix4& matrix, Vector3 point) {
    return Vector3(matrix * Vector4(point, 1));
}
inline Vector3 MultiplyVector(const Matrix4& matrix, Vector3 vector) {
    return Vector3(matrix * Vector4(vector, 0));
}

}  // namespace kvr::engine
