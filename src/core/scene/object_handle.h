#pragma once

#include "engine/scene/transform.h"

namespace kvr::core {

/// A parameter that names a scene object: by itself or by one of its components, as a reference, a pointer or a `Ref`.
/// It tests false when that is absent or destroyed, and then throws `MissingReference` when used.
class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(std::nullptr_t) {}
    ObjectHandle(const engine::Tracked* named);
    ObjectHandle(const engine::Tracked& named) : ObjectHandle(&named) {}
    ObjectHandle(const engine::AnyRef& named) : ObjectHandle(named.GetTracked()) {}

    explicit operator bool() const { return static_cast<bool>(object); }
    engine::SceneObject* operator->() const { return &*object; }
    /// Absent for an absent object.
    engine::Ref<engine::Transform> TransformOrNone() const { return object ? &object->transform() : nullptr; }
    bool NamedByTransform() const { return namedByTransform; }

private:
    engine::Ref<engine::SceneObject> object;
    bool namedByTransform = false;
};

}  // namespace kvr::core
