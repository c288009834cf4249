#pragma once

#include <span>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/scene/object_handle.h"
#include "engine/assets/scenes.h"
#include "engine/base/log.h"

/// Finding components around an object. `...OrThrow` throws where the plain form answers none; with a path, the plain
/// form logs an error and `...OrSilence` does not; `...Forced` adds what is missing. A path is "child/grandchild".
namespace kvr::core::SceneObjectUtil {

using engine::Ref;

/// How the templates below report what they did not find.
namespace Missing {
[[noreturn]] void ThrowComponent(const ObjectHandle& object, const std::type_info& type);
[[noreturn]] void ThrowInChildren(const std::type_info& type);
[[noreturn]] void ThrowInterface(const std::type_info& type);
[[noreturn]] void ThrowOnAncestor(const std::type_info& type);
void LogComponent(const ObjectHandle& object, const std::type_info& type);
void LogPath(const ObjectHandle& root, std::string_view path);
}  // namespace Missing

// On one object.

template <class T>
Ref<T> GetComponentOrThrow(const ObjectHandle& object) {
    if (Ref<T> found = object->GetComponent<T>()) return found;
    Missing::ThrowComponent(object, typeid(T));
}

template <class T>
void GetComponentOrThrow(const ObjectHandle& object, Ref<T>& component) {
    component = GetComponentOrThrow<T>(object);
}

template <class T>
Ref<T> GetComponentWithLogging(const ObjectHandle& object) {
    Ref<T> found = object->GetComponent<T>();
    if (!found) Missing::LogComponent(object, typeid(T));
    return found;
}

template <class T>
Ref<T> GetComponentForced(const ObjectHandle& object) {
    Ref<T> found = object->GetComponent<T>();
    return found ? found : object->AddComponent<T>();
}

Ref<engine::Component> GetComponentForced(const ObjectHandle& object, const engine::TypeInfo& type);

template <class T>
Ref<T> GetBehaviourInterface(const ObjectHandle& object) {
    return object->GetComponent<T>();
}

/// Also takes an absent object.
template <class T>
Ref<T> GetBehaviourInterfaceOrSilence(const ObjectHandle& object) {
    return object ? object->GetComponent<T>() : nullptr;
}

template <class T>
Ref<T> GetBehaviourInterfaceOrThrow(const ObjectHandle& object) {
    if (Ref<T> found = object->GetComponent<T>()) return found;
    Missing::ThrowInterface(typeid(T));
}

template <class T>
std::vector<Ref<T>> GetBehaviourInterfaces(const ObjectHandle& object) {
    return object->GetComponents<T>();
}

// By path, through inactive objects too.

Ref<engine::Transform> FindOrThrow(const ObjectHandle& root, std::string_view path);
Ref<engine::SceneObject> GetSceneObjectByPathOrSilence(const ObjectHandle& root, std::string_view path);
Ref<engine::SceneObject> GetSceneObjectByPath(const ObjectHandle& root, std::string_view path);
Ref<engine::SceneObject> GetSceneObjectByPathOrThrow(const ObjectHandle& root, std::string_view path);

template <class T>
Ref<T> GetComponentByPathOrSilence(const ObjectHandle& root, std::string_view path) {
    return GetBehaviourInterfaceOrSilence<T>(GetSceneObjectByPathOrSilence(root, path));
}

template <class T>
Ref<T> GetComponentByPath(const ObjectHandle& root, std::string_view path) {
    Ref<T> found = GetComponentByPathOrSilence<T>(root, path);
    if (!found) Missing::LogPath(root, path);
    return found;
}

template <class T>
Ref<T> GetComponentByPathOrThrow(const ObjectHandle& root, std::string_view path) {
    return GetComponentOrThrow<T>(FindOrThrow(root, path));
}

template <class T>
Ref<T> GetBehaviourInterfaceByPathOrSilence(const ObjectHandle& root, std::string_view path) {
    return GetComponentByPathOrSilence<T>(root, path);
}

template <class T>
Ref<T> GetBehaviourInterfaceByPathOrThrow(const ObjectHandle& root, std::string_view path) {
    return GetBehaviourInterfaceOrThrow<T>(FindOrThrow(root, path));
}

template <class T>
Ref<T> GetBehaviourInterfaceByPath(const ObjectHandle& root, std::string_view path) {
    try {
        return GetBehaviourInterfaceByPathOrThrow<T>(root, path);
    } catch (const engine::Exception& failure) {
        engine::Log::Error(failure.Message());
        return nullptr;
    }
}

// Below an object, depth first.

template <class T>
Ref<T> GetComponentInChildrenOrThrow(const ObjectHandle& root) {
    if (Ref<T> found = root->GetComponentInChildren<T>()) return found;
    Missing::ThrowInChildren(typeid(T));
}

template <class T>
Ref<T> GetBehaviourInterfaceInChildren(const ObjectHandle& root, bool includeSelf = true) {
    const engine::SceneObject* skipped = includeSelf ? nullptr : root.operator->();
    return dynamic_cast<T*>(root->FindComponent(
        engine::SceneObject::Where::Below, engine::Inactive::Skip,
        [&](engine::Component& each) { return &each.sceneObject() != skipped && dynamic_cast<T*>(&each); }));
}

template <class T>
std::vector<Ref<T>> GetBehaviourInterfacesInChildren(const ObjectHandle& root, bool includeSelf = true,
                                                     engine::Inactive inactive = engine::Inactive::Skip) {
    std::vector<Ref<T>> found = root->GetComponentsInChildren<T>(inactive);
    if (!includeSelf) {
        std::erase_if(
            found, [&](const Ref<T>& each) { return ObjectHandle(each).TransformOrNone() == root.TransformOrNone(); });
    }
    return found;
}

template <class T>
std::vector<Ref<T>> GetBehaviourInterfacesInScene() {
    return engine::Scenes::FindComponents<T>();
}

template <class T>
Ref<T> Find() {
    return engine::Scenes::FindComponent<T>();
}

// Upwards, beginning with the object itself, which may be absent.

template <class T>
Ref<T> GetComponentOnAncestor(const ObjectHandle& object) {
    return object ? object->GetComponentInParent<T>(engine::Inactive::Include) : nullptr;
}

template <class T>
Ref<T> GetComponentOnAncestorOrThrow(const ObjectHandle& object) {
    if (Ref<T> found = GetComponentOnAncestor<T>(object)) return found;
    Missing::ThrowOnAncestor(typeid(T));
}

template <class T>
Ref<T> GetBehaviourInterfaceOnAncestor(const ObjectHandle& object) {
    return GetComponentOnAncestor<T>(object);
}

template <class T>
Ref<T> GetBehaviourInterfaceOnAncestorOrThrow(const ObjectHandle& object) {
    return GetComponentOnAncestorOrThrow<T>(object);
}

/// Despite its name, it begins with the object itself too.
template <class T>
Ref<T> GetBehaviourInterfaceOnParent(const ObjectHandle& object) {
    return GetComponentOnAncestor<T>(object);
}

bool HasAncestor(const ObjectHandle& object, const ObjectHandle& ancestor);

// The visual ancestry is the same, but for following each `IVirtualParented` in the place of its real parent.

Ref<engine::Transform> VisualParentOf(const engine::Transform& transform);
/// Appends the object's transform and its visual parents, nearest first.
void GetVisualHierarchy(const ObjectHandle& object, std::vector<Ref<engine::Transform>>& hierarchy);
/// An object is its own visual child.
bool IsVisualChildOf(const ObjectHandle& child, const ObjectHandle& parent);
bool IsVisualParentOf(const ObjectHandle& parent, const ObjectHandle& child);

template <class T>
Ref<T> GetComponentInVisualAncestry(const ObjectHandle& object) {
    for (Ref<engine::Transform> each = object.TransformOrNone(); each; each = VisualParentOf(*each)) {
        if (Ref<T> found = each->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
Ref<T> GetComponentInVisualAncestry(std::span<const Ref<engine::Transform>> hierarchy) {
    for (const Ref<engine::Transform>& each : hierarchy) {
        if (Ref<T> found = each ? each->GetComponent<T>() : nullptr) return found;
    }
    return nullptr;
}

template <class T>
Ref<T> GetInterfaceInVisualAncestry(std::span<const Ref<engine::Transform>> hierarchy) {
    return GetComponentInVisualAncestry<T>(hierarchy);
}

}  // namespace kvr::core::SceneObjectUtil
