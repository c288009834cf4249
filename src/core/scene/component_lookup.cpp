#include "core/scene/component_lookup.h"

#include "core/scene/scene_object_interfaces.h"
#include "core/text/format.h"

namespace kvr::core::SceneObjectUtil {

using namespace engine;

void Missing::ThrowComponent(const ObjectHandle& object, const std::type_info& type) {
    throw Exception(Format(object.NamedByTransform() ? "Transform does not contain component {0}"
                                                     : "SceneObject does not contain component {0}",
                           type));
}

void Missing::ThrowInChildren(const std::type_info& type) {
    throw Exception(Format("SceneObject and children do not contain component {0}", type));
}

void Missing::ThrowInterface(const std::type_info& type) {
    throw Exception(Format("Transform does not contain component implementing interface {0}", type));
}

void Missing::ThrowOnAncestor(const std::type_info& type) {
    throw Exception(Format("{0} not found.", type));
}

void Missing::LogComponent(const ObjectHandle& object, const std::type_info& type) {
    Log::Error(Format("Unable to get {0} from {1}", type, object->Name()));
}

void Missing::LogPath(const ObjectHandle& root, std::string_view path) {
    Log::Error(Format("Cannot find {0} on {1}.", path, root->Name()));
}

Ref<Component> GetComponentForced(const ObjectHandle& object, const TypeInfo& type) {
    const Ref<Component> found = object->GetComponent(type);
    return found ? found : object->AddComponent(type);
}

Ref<Transform> FindOrThrow(const ObjectHandle& root, std::string_view path) {
    if (!root) throw Exception("GetComponentByPathOrThrow called with invalid root transform!");
    if (Ref<Transform> found = root->transform().Find(path)) return found;
    throw Exception(Format("Could not find transform \"{0}\"", path));
}

Ref<SceneObject> GetSceneObjectByPathOrSilence(const ObjectHandle& root, std::string_view path) {
    const Ref<Transform> found = root->transform().Find(path);
    return found ? &found->sceneObject() : nullptr;
}

Ref<SceneObject> GetSceneObjectByPath(const ObjectHandle& root, std::string_view path) {
    Ref<SceneObject> found = GetSceneObjectByPathOrSilence(root, path);
    if (!found) Missing::LogPath(root, path);
    return found;
}

Ref<SceneObject> GetSceneObjectByPathOrThrow(const ObjectHandle& root, std::string_view path) {
    if (Ref<SceneObject> found = GetSceneObjectByPathOrSilence(root, path)) return found;
    throw Exception(Format("Child transform \"{0}\" does not contain SceneObject.", path));
}

bool HasAncestor(const ObjectHandle& object, const ObjectHandle& ancestor) {
    return object && ancestor && object->transform().IsChildOf(ancestor->transform());
}

Ref<Transform> VisualParentOf(const Transform& transform) {
    const Ref<IVirtualParented> redirected = transform.GetComponent<IVirtualParented>();
    return redirected ? redirected->VirtualParent() : transform.Parent();
}

void GetVisualHierarchy(const ObjectHandle& object, std::vector<Ref<Transform>>& hierarchy) {
    for (Ref<Transform> each = object.TransformOrNone(); each; each = VisualParentOf(*each)) hierarchy.push_back(each);
}

bool IsVisualChildOf(const ObjectHandle& child, const ObjectHandle& parent) {
    for (Ref<Transform> each = child.TransformOrNone(); each; each = VisualParentOf(*each)) {
        if (each == parent.TransformOrNone()) return true;
    }
    return false;
}

bool IsVisualParentOf(const ObjectHandle& parent, const ObjectHandle& child) {
    return IsVisualChildOf(child, parent);
}

}  // namespace kvr::core::SceneObjectUtil
