#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/scene/component_lookup.h"
#include "engine/scene/instantiate.h"

/// Making, moving, destroying and naming scene objects. The look-ups are in "core/scene/component_lookup.h".
namespace kvr::core::SceneObjectUtil {

void ToIdentityTransform(const ObjectHandle& object);
/// Leaves the local rotation as it is.
void ParentToAndZeroPosition(const ObjectHandle& object, const ObjectHandle& newParent);
/// Resets the local transform. With `autoMatchRectSizeDeltas`, a rectangle under a rectangle takes its size delta.
void ZeroUnderParent(const ObjectHandle& object, bool autoMatchRectSizeDeltas);
void ParentToAndZero(const ObjectHandle& object, const ObjectHandle& newParent, bool autoMatchRectSizeDeltas = true);
void SetLayerRecursively(const ObjectHandle& object, int layer);

using engine::Destroy;
void DestroyAllChildren(const ObjectHandle& parent, std::span<const Ref<engine::Transform>> exceptions = {});
/// Present, and not destroyed.
inline bool Exists(const engine::AnyRef& object) {
    return static_cast<bool>(object);
}

/// ".a.b.c"
std::string ToPath(const ObjectHandle& object);
/// "Scene Root->a->b->c"
std::string TransformHierarchy(const ObjectHandle& object);

/// The object at a path from the scene's root, made along with its missing parents if need be.
Ref<engine::SceneObject> FindOrCreateObject(std::string_view objectPath);

/// Only on an object that was there and active is an existing `T` used.
template <class T>
Ref<T> FindOrCreateComponentObject(std::string_view objectPath) {
    if (const auto existing = engine::Scenes::Find(objectPath)) return GetComponentForced<T>(existing);
    return FindOrCreateObject(objectPath)->AddComponent<T>();
}

// Copies of a prototype; an absent prototype gives none.

template <class T>
Ref<T> Instantiate(const Ref<T>& prototype) {
    return prototype ? engine::Instantiate(prototype) : nullptr;
}

template <class T>
Ref<T> InstantiateAndZero(const Ref<T>& prototype, const ObjectHandle& parent, bool autoMatchRectSizeDeltas) {
    if (!prototype) return nullptr;
    Ref<T> copy = engine::Instantiate(prototype, parent.TransformOrNone());
    if (copy) ZeroUnderParent(copy, autoMatchRectSizeDeltas);
    return copy;
}

template <class T>
Ref<T> Instantiate(const Ref<T>& prototype, const ObjectHandle& parent) {
    return InstantiateAndZero(prototype, parent, true);
}

// Copies of the templates that come with the app.

/// A missing template is logged, and gives none.
Ref<engine::SceneObject> InstantiateResource(const std::string& path);
Ref<engine::SceneObject> InstantiateResourceOrThrow(const std::string& path);

/// The untyped half of `InstantiateResourceAs`.
engine::AnyRef InstantiateResourceWith(const std::string& resourceName, engine::Vector3 position,
                                       engine::Quaternion rotation, const std::type_info& type,
                                       engine::FunctionRef<engine::AnyRef(const ObjectHandle&)> getComponent);

/// Throws for a missing template, and for one without a `T`, whose copy then stays in the scene.
template <class T>
Ref<T> InstantiateResourceAs(const std::string& resourceName, engine::Vector3 position = {},
                             engine::Quaternion rotation = {}) {
    const auto getComponent = [](const ObjectHandle& copy) { return GetComponentOrThrow<T>(copy); };
    return dynamic_cast<T*>(
        InstantiateResourceWith(resourceName, position, rotation, typeid(T), getComponent).GetTracked());
}

}  // namespace kvr::core::SceneObjectUtil
