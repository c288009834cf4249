/*
 * Builds trees of scene objects that stay inert while `isTemplate` is set, and later puts them
 * into the scene. A copy is made in two passes: the first creates all objects and components and
 * records which stands for which, the second copies their data, so that a reference can lead to a
 * counterpart anywhere in the tree. Bringing a tree to life clears the template marks, joins the
 * parent and sets the pose before any handler runs.
 */
#include "engine/scene/object_tree.h"

#include "engine/scene/world.h"
#include "engine/types/field_data.h"

namespace kvr::engine {
namespace {

using Counterparts = OrderedMap<const Tracked*, Object*>;

void forEachObject(Transform& transform, FunctionRef<void(SceneObject&)> visit) {
    visit(transform.sceneObject());
    for (int i = 0; i < transform.ChildCount(); ++i) forEachObject(transform.Child(i), visit);
}

SceneObject& copyStructure(const SceneObject& original, Transform* parent, Counterparts& copies) {
    SceneObject& copy = ObjectTree::CreateInert(original.Name(), original.transform().GetType(), parent);
    copies.Add(&original, &copy);
    copies.Add(&original.transform(), &copy.transform());
    // Starts at 1 because component 0 is the transform, which `CreateInert` has already made.
    for (int i = 1; i < original.ComponentCount(); ++i) {
        const Component& component = original.ComponentAt(i);
        copies.Add(&component, &ObjectTree::Attach(copy, component.GetType()));
    }
    for (int i = 0; i < original.transform().ChildCount(); ++i) {
        copyStructure(original.transform().Child(i).sceneObject(), &copy.transform(), copies);
    }
    return copy;
}

}  // namespace

SceneObject& ObjectTree::CreateInert(std::string name, const TypeInfo& transformType, Transform* parent) {
    const auto object = std::static_pointer_cast<SceneObject>(TypeOf<SceneObject>().create());
    World::Get().Adopt(object);
    object->SetName(std::move(name));
    // Attached before anything else, so the transform becomes component 0; `attach` accepts it
    // because `ownTransform` is still null.
    object->ownTransform = &static_cast<Transform&>(object->attach(transformType));
    object->ownTransform->joinParent(parent);
    return *object;
}

SceneObject& ObjectTree::Copy(const SceneObject& original, Object*& counterpart) {
    Counterparts copies;
    SceneObject& root = copyStructure(original, nullptr, copies);
    const auto repoint = [&](Tracked* target) -> Tracked* {
        Object** copy = copies.TryGet(target);
        // A target outside the original tree has no counterpart, so the copy shares it with the
        // original.
        return copy ? *copy : target;
    };
    for (const auto& [source, copy] : copies) {
        const Instance from = InstanceOf(*source);
        // The cast to `void*` yields the address of the complete object, whichever base `copy`
        // points to.
        CopyData(dynamic_cast<void*>(copy), from.object, *from.type, repoint);
    }
    counterpart = copies.at(counterpart);
    return root;
}

void ObjectTree::enterScene(SceneObject& root, Transform* parent) {
    root.transform().leaveParent();
    forEachObject(root.transform(), [](SceneObject& object) { object.isTemplate = false; });
    root.transform().joinParent(parent);
}

void ObjectTree::BringToLife(SceneObject& root, Transform* parent, FunctionRef<void(Transform&)> place) {
    if (parent && parent->sceneObject().isTemplate) {
        // The tree is already built by now, so it is destroyed before the refusal is reported.
        DestroyImmediate(root);
        throw InvalidOperationException("Nothing can be put into a template; instantiate it first.");
    }
    enterScene(root, parent);
    place(root.transform());
    root.updateActive();
    // The handlers run by `updateActive` may have destroyed the parent.
    if (parent && parent->IsAlive()) parent->sceneObject().notify(&Component::OnChildrenChanged);
}

void ObjectTree::BringToLife(std::span<const Ref<SceneObject>> roots) {
    std::vector<Ref<Component>> affected;
    for (const Ref<SceneObject>& root : roots) {
        enterScene(*root, nullptr);
        root->collectActiveChanges(true, affected);
    }
    SceneObject::wake(affected);
}

}  // namespace kvr::engine
