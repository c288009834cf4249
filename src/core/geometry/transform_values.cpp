/*
 * Compares, blends and applies poses of position, scale and rotation, and converts them between
 * world space and the space below a parent. Both kinds of pose share one template for description,
 * blending and comparison. Going to local space combines vectors and rotations directly, while
 * going to world space multiplies matrices and reads the pose back out of the columns.
 */
#include "core/geometry/transform_values.h"

#include "core/geometry/vector_util.h"

namespace kvr::core {

using namespace engine;

namespace {

// The scale is the length of each of the first three columns; the rotation looks along the third
// with the second as up. A length has no sign, so a column (-2, 0, 0) gives a scale of 2.
GlobalTransform poseOf(Vector3 position, const Matrix4& matrix) {
    return {position,
            {Magnitude(matrix[0]), Magnitude(matrix[1]), Magnitude(matrix[2])},
            LookRotation(Vector3(matrix[2]), Vector3(matrix[1]))};
}

}  // namespace

template <class Self>
void TransformValue<Self>::Describe(Type<TransformValue>& type) {
    type.Field("position", &TransformValue::position)
        .Field("scale", &TransformValue::scale)
        .Field("rotation", &TransformValue::rotation);
}

template <class Self>
Self TransformValue<Self>::Lerp(const Self& start, const Self& end, float t) {
    return {engine::Lerp(start.position, end.position, t), engine::Lerp(start.scale, end.scale, t),
            Slerp(start.rotation, end.rotation, t)};
}

template <class Self>
bool TransformValue<Self>::Approximately(const Self& other) const {
    return VectorUtil::Approximately(position, other.position) && VectorUtil::Approximately(scale, other.scale) &&
           QuaternionUtil::Approximately(rotation, other.rotation);
}

template <class Self>
bool TransformValue<Self>::Equals(const Self& other) const {
    return engine::Approximately(position, other.position) && engine::Approximately(scale, other.scale) &&
           engine::Approximately(rotation, other.rotation);
}

template <class Self>
bool TransformValue<Self>::Equals(const Ref<Transform>& t) const {
    // `Self` decides what is read from the transform: world values for a GlobalTransform, local
    // ones for a LocalTransform. The null test must come first, as the conversion dereferences
    // `t`.
    return t && Equals(Self(*t));
}

// The header declares these two instantiations extern and the template's bodies are here, so a
// further `Self` needs a line in both places.
template struct TransformValue<GlobalTransform>;
template struct TransformValue<LocalTransform>;

void GlobalTransform::Describe(Type<GlobalTransform>& type) {
    type.Base<TransformValue>();
}

void GlobalTransform::ApplyToTransform(Transform& t) const {
    if (!VectorUtil::Approximately(t.Position(), position)) t.SetPosition(position);
    if (!QuaternionUtil::Approximately(t.Rotation(), rotation)) t.SetRotation(rotation);
    // Scale is written as a local value, so the parent's share is divided out: a world scale of 6
    // below a parent of 2 becomes 3.
    const Vector3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vector3(1);
    // A parent shrunk to about zero cannot be divided by; the world scale is then used as it is.
    const Vector3 wanted = engine::Approximately(parentScale, Vector3(0)) ? scale : scale / parentScale;
    if (!VectorUtil::Approximately(t.LocalScale(), wanted)) t.SetLocalScale(wanted);
}

Vector3 GlobalTransform::TransformPoint(Vector3 localPoint) const {
    // Scale, then rotation, then position. Without rotation, the point (1, 0, 0) with scale 2 and
    // position (5, 0, 0) lands on (7, 0, 0).
    return rotation * (localPoint * scale) + position;
}

Vector3 GlobalTransform::InverseTransformPoint(Vector3 globalPoint) const {
    // Undoes the steps of `TransformPoint` in reverse order, which needs a scale without a zero
    // component.
    return (Inverse(rotation) * (globalPoint - position)) / scale;
}

LocalTransform GlobalTransform::ToLocal(const Ref<Transform>& context) const {
    if (!context) return {position, scale, rotation};
    // World rotation is the parent's times the local one, so the parent's inverse has to stand on
    // the left.
    return {context->InverseTransformPoint(position), scale / context->LossyScale(),
            Inverse(context->Rotation()) * rotation};
}

void LocalTransform::Describe(Type<LocalTransform>& type) {
    type.Base<TransformValue>();
}

void LocalTransform::ApplyToTransform(Transform& t) const {
    // Writes all three values without comparing them first, unlike the world version.
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
}

GlobalTransform LocalTransform::ToGlobal(const Ref<Transform>& context) const {
    if (!context) return {position, scale, rotation};
    // An all-zero quaternion describes no rotation, so the identity replaces the whole local
    // matrix. That drops the local scale too, but the position still counts, because it is
    // transformed separately below.
    const Matrix4 local = rotation == Quaternion(0, 0, 0, 0) ? Matrix4(1) : TRS(position, rotation, scale);
    return poseOf(context->TransformPoint(position), context->LocalToWorld() * local);
}

GlobalTransform LocalTransform::ToGlobal(const GlobalTransform& context) const {
    // The context stands on the left so that the local pose is applied first; the fourth column of
    // the product is the resulting position.
    const Matrix4 matrix = TRS(context.position, context.rotation, context.scale) * TRS(position, rotation, scale);
    return poseOf(Vector3(matrix[3]), matrix);
}

std::int32_t LocalTransform::GetHashCode() const {
    using VectorUtil::GetHashCode;
    return GetHashCode(position) ^ GetHashCode(scale) ^ GetHashCode({rotation.x, rotation.y, rotation.z}) ^
           (FloatUtil::GetHashCode(rotation.w) >> 1);
}

}  // namespace kvr::core
