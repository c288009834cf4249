#pragma once

#include "engine/scene/transform.h"

namespace kvr::engine {

/// The untyped half of `Instantiate`.
AnyRef InstantiateAny(const AnyRef& original, const Ref<Transform>& parent, FunctionRef<void(Transform&)> place);
AnyRef InstantiateAny(const AnyRef& original, const Ref<Transform>& parent, Keep keep);

/// Copies a template or a live object, with all below it. The original is named by its scene object or by one of its
/// components, and the answer is the same one of the copy. Described fields are copied, and references within the
/// original lead into the copy. `OnCreate` and `OnEnable` run inside this call, `OnStart` later.
/// Throws `ArgumentException` for an absent original.
template <class T>
Ref<T> Instantiate(const Ref<T>& original, const Ref<Transform>& parent = {}, Keep keep = Keep::Local) {
    return dynamic_cast<T*>(InstantiateAny(original, parent, keep).GetTracked());
}

/// The same at a world position and rotation.
template <class T>
Ref<T> Instantiate(const Ref<T>& original, Vector3 position, Quaternion rotation, const Ref<Transform>& parent = {}) {
    const auto place = [&](Transform& copy) {
        copy.SetPosition(position);
        copy.SetRotation(rotation);
    };
    return dynamic_cast<T*>(InstantiateAny(original, parent, place).GetTracked());
}

/// The scene object that a reference names, itself or through a component; absent for anything else.
Ref<SceneObject> SceneObjectOf(const AnyRef& reference);

}  // namespace kvr::engine
