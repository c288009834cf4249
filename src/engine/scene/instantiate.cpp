/*
 * Copies an object tree while it is inert and then brings the copy to life, following one chosen
 * object or component from the original to its counterpart.
 */
#include "engine/scene/instantiate.h"

#include "engine/scene/object_tree.h"

namespace kvr::engine {

AnyRef InstantiateAny(const AnyRef& original, const Ref<Transform>& parent, FunctionRef<void(Transform&)> place) {
    const Ref<SceneObject> source = SceneObjectOf(original);
    if (!source) throw ArgumentException("The object to instantiate is absent.");
    auto* counterpart = static_cast<Object*>(original.GetTracked());
    SceneObject& copy = ObjectTree::Copy(*source, counterpart);
    // Held as a reference before the handlers run, since one of them may destroy the copy.
    const AnyRef result = counterpart;
    ObjectTree::BringToLife(copy, parent.Get(), place);
    return result;
}

AnyRef InstantiateAny(const AnyRef& original, const Ref<Transform>& parent, Keep keep) {
    return InstantiateAny(original, parent, [&](Transform& copy) {
        // For `Keep::Local` nothing is done: the copied local pose then counts from the new
        // parent.
        if (keep == Keep::World) copy.TakeWorldPose(SceneObjectOf(original)->transform().WorldPose());
    });
}

Ref<SceneObject> SceneObjectOf(const AnyRef& reference) {
    if (auto* component = dynamic_cast<Component*>(reference.GetTracked())) return component->sceneObject();
    return dynamic_cast<SceneObject*>(reference.GetTracked());
}

}  // namespace kvr::engine
