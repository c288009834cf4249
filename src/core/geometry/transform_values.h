#pragma once

#include "engine/scene/transform.h"

namespace kvr::core {

/// What a pose in the world and a pose below a parent have in common; `Self` keeps the two from being mixed up.
template <class Self>
struct TransformValue {
    static void Describe(engine::Type<TransformValue>& type);

    TransformValue() = default;
    TransformValue(engine::Vector3 position, engine::Vector3 scale, engine::Quaternion rotation)
        : position(position), scale(scale), rotation(rotation) {}

    /// `t` is clamped to [0, 1].
    static Self Lerp(const Self& start, const Self& end, float t);

    /// Each number is equal to within a millionth of its size.
    bool Approximately(const Self& other) const;
    /// Equal by the engine's tests of vectors and rotations, for which a quaternion differs from its negation.
    bool Equals(const Self& other) const;
    /// False for an absent transform.
    bool Equals(const engine::Ref<engine::Transform>& t) const;
    friend bool operator==(const Self& a, const Self& b) { return a.Equals(b); }

    engine::Vector3 position{0};
    engine::Vector3 scale{1};
    engine::Quaternion rotation;
};

struct LocalTransform;

/// A pose in the world, with the overall scale.
struct GlobalTransform : TransformValue<GlobalTransform> {
    static const GlobalTransform IdentityTransform;
    static void Describe(engine::Type<GlobalTransform>& type);

    using TransformValue::TransformValue;
    explicit GlobalTransform(const engine::Transform& t) : TransformValue(t.Position(), t.LossyScale(), t.Rotation()) {}

    /// Touches only what differs.
    void ApplyToTransform(engine::Transform& t) const;
    engine::Vector3 TransformPoint(engine::Vector3 localPoint) const;
    engine::Vector3 TransformPoint(float x, float y, float z) const { return TransformPoint({x, y, z}); }
    engine::Vector3 InverseTransformPoint(engine::Vector3 globalPoint) const;
    /// Without a context, the same values.
    LocalTransform ToLocal(const engine::Ref<engine::Transform>& context) const;
};

/// A pose relative to a parent.
struct LocalTransform : TransformValue<LocalTransform> {
    static const LocalTransform IdentityTransform;
    static void Describe(engine::Type<LocalTransform>& type);

    using TransformValue::TransformValue;
    explicit LocalTransform(const engine::Transform& t)
        : TransformValue(t.LocalPosition(), t.LocalScale(), t.LocalRotation()) {}

    void ApplyToTransform(engine::Transform& t) const;
    /// Without a context, the same values. An all-zero rotation takes the context's rotation and scale.
    GlobalTransform ToGlobal(const engine::Ref<engine::Transform>& context) const;
    GlobalTransform ToGlobal(const GlobalTransform& context) const;
    std::int32_t GetHashCode() const;
};

inline const GlobalTransform GlobalTransform::IdentityTransform;
inline const LocalTransform LocalTransform::IdentityTransform;

extern template struct TransformValue<GlobalTransform>;
extern template struct TransformValue<LocalTransform>;

}  // namespace kvr::core
