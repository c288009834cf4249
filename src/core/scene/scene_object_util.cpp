#include "core/scene/scene_object_util.h"

#include <algorithm>

#include "core/text/format.h"
#include "core/text/strings.h"
#include "engine/assets/resources.h"
#include "engine/scene/rect_transform.h"

namespace kvr::core::SceneObjectUtil {

using namespace engine;

namespace {

std::string missingResource(const std::string& path) {
    return "Resource does not exist: " + path;
}

Ref<SceneObject> findOrCreateChild(const ObjectHandle& parent, const std::string& name) {
    const Ref<SceneObject> found = parent ? GetSceneObjectByPathOrSilence(parent, name) : Scenes::Find("/" + name);
    if (found) return found;
    Ref<SceneObject> created = SceneObject::Create(name);
    if (parent) created->transform().SetParent(parent.TransformOrNone(), Keep::World);
    return created;
}

}  // namespace

void ToIdentityTransform(const ObjectHandle& object) {
    Transform& transform = object->transform();
    transform.SetLocalPosition(Vector3(0));
    transform.SetLocalRotation(Quaternion());
    transform.SetLocalScale(Vector3(1));
}

void ParentToAndZeroPosition(const ObjectHandle& object, const ObjectHandle& newParent) {
    Transform& transform = object->transform();
    transform.SetParent(newParent.TransformOrNone(), Keep::Local);
    transform.SetLocalScale(Vector3(1));
    transform.SetLocalPosition(Vector3(0));
}

void ZeroUnderParent(const ObjectHandle& object, bool autoMatchRectSizeDeltas) {
    ToIdentityTransform(object);
    RectTransform* rect = object->transform().AsRect();
    const Ref<RectTransform> parent = object->transform().Parent().As<RectTransform>();
    if (autoMatchRectSizeDeltas && rect && parent) rect->SetSizeDelta(parent->SizeDelta());
}

void ParentToAndZero(const ObjectHandle& object, const ObjectHandle& newParent, bool autoMatchRectSizeDeltas) {
    object->transform().SetParent(newParent.TransformOrNone(), Keep::Local);
    ZeroUnderParent(object, autoMatchRectSizeDeltas);
}

void SetLayerRecursively(const ObjectHandle& object, int layer) {
    object->layer = layer;
    for (const Ref<Transform>& child : object->transform().Children()) SetLayerRecursively(child, layer);
}

void DestroyAllChildren(const ObjectHandle& parent, std::span<const Ref<Transform>> exceptions) {
    for (int index = parent->transform().ChildCount() - 1; index >= 0; --index) {
        const Ref<Transform> child = parent->transform().Child(index);
        if (std::ranges::find(exceptions, child) == exceptions.end()) Destroy(child->sceneObject());
    }
}

std::string ToPath(const ObjectHandle& object) {
    return object ? ToPath(object->transform().Parent()) + "." + object->Name() : "";
}

std::string TransformHierarchy(const ObjectHandle& object) {
    return object ? TransformHierarchy(object->transform().Parent()) + "->" + object->Name() : "Scene Root";
}

Ref<SceneObject> FindOrCreateObject(std::string_view objectPath) {
    if (objectPath.starts_with('/')) objectPath.remove_prefix(1);
    Ref<SceneObject> current;
    for (const std::string& name : Strings::Split(objectPath, '/')) current = findOrCreateChild(current, name);
    return current;
}

Ref<SceneObject> InstantiateResource(const std::string& path) {
    const Ref<SceneObject> prototype = Resources::Load<SceneObject>(path);
    if (!prototype) Log::Error(missingResource(path));
    return SceneObjectUtil::Instantiate(prototype);
}

Ref<SceneObject> InstantiateResourceOrThrow(const std::string& path) {
    if (Ref<SceneObject> copy = InstantiateResource(path)) return copy;
    throw Exception(missingResource(path));
}

AnyRef InstantiateResourceWith(const std::string& resourceName, Vector3 position, Quaternion rotation,
                               const std::type_info& type, FunctionRef<AnyRef(const ObjectHandle&)> getComponent) {
    const Ref<SceneObject> prototype = Resources::Load<SceneObject>(resourceName);
    if (!prototype) throw Exception("Unable to load referenced resource '" + resourceName + "'");
    const Ref<SceneObject> copy = engine::Instantiate(prototype, position, rotation);
    if (!copy) throw Exception("Unable to instantiate sceneobject from resource '" + resourceName + "'");
    try {
        return getComponent(copy->transform());
    } catch (const Exception&) {
        throw Exception(Format("Resource '{0}' does not have attached Behaviour '{1}'!", resourceName, type),
                        std::current_exception());
    }
}

}  // namespace kvr::core::SceneObjectUtil
