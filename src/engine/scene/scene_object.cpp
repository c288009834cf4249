/*
 * Manages a node's components, its active state and its destruction. A change of active state
 * first walks the tree to update `activeInHierarchy` and gather the components concerned, and
 * calls handlers only afterwards, so they are free to change the hierarchy. Since a handler may
 * also destroy things, gathered objects are held as `Ref` and tested before use. Component 0 is
 * the transform, which activation and notification leave out.
 */
#include "engine/scene/scene_object.h"

#include <fmt/core.h>

#include "engine/base/log.h"
#include "engine/scene/object_tree.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/world.h"

namespace kvr::engine {
namespace {

Ref<SceneObject> createLive(std::string name, const TypeInfo& transform, const Ref<Transform>& parent) {
    // Made without a parent, because `BringToLife` does the joining: it refuses a template as
    // parent and tells a live one about its new child.
    const Ref<SceneObject> object = ObjectTree::CreateInert(std::move(name), transform, nullptr);
    ObjectTree::BringToLife(*object, parent.Get());
    return object;
}

}  // namespace

void SceneObject::Describe(Type<SceneObject>& type) {
    type.Property("active", &SceneObject::ActiveSelf, &SceneObject::SetActive)
        .Field("tag", &SceneObject::tag)
        .Field("layer", &SceneObject::layer)
        .Field("hidden", &SceneObject::hidden)
        .Operation("SetActive", &SceneObject::SetActive);
}

Ref<SceneObject> SceneObject::Create(std::string name, const Ref<Transform>& parent) {
    return createLive(std::move(name), TypeOf<Transform>(), parent);
}

Ref<SceneObject> SceneObject::CreateRect(std::string name, const Ref<Transform>& parent) {
    return createLive(std::move(name), TypeOf<RectTransform>(), parent);
}

RectTransform& SceneObject::rectTransform() const {
    if (RectTransform* rect = ownTransform->AsRect()) return *rect;
    throw InvalidCastException(fmt::format("\"{}\" has no rectangle transform.", Name()));
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(activeSelf, active) != active) updateActive();
}

void SceneObject::KeepAcrossScenes() {
    transform().Root().sceneObject().isKept = true;
}

Ref<Component> SceneObject::AddComponent(const TypeInfo& type) {
    return addComponent(type, [](Component&) {});
}

Ref<Component> SceneObject::addComponent(const TypeInfo& type, FunctionRef<void(Component&)> setUp) {
    if (isBeingDestroyed) throw InvalidOperationException("No component can be added to an object being destroyed.");
    Component& component = attach(type);
    setUp(component);
    // On an inactive object this call and the next do nothing; `wake` makes up for them when the
    // object becomes active.
    component.create();
    component.updateEnabled();
    return component;
}

Component& SceneObject::attach(const TypeInfo& type) {
    // `create` answers an untyped pointer, so `toTracked` has to find the `Tracked` base before a
    // cast can tell whether this is a component. A type that lacks either function ends in the
    // exception below.
    const std::shared_ptr<void> created = type.create && type.toTracked ? type.create() : nullptr;
    auto* component = created ? dynamic_cast<Component*>(type.toTracked(created.get())) : nullptr;
    // An object has one transform: the first is let through while `ownTransform` is null, and a
    // second is refused.
    if (!component || (ownTransform && dynamic_cast<Transform*>(component))) {
        throw ArgumentException(fmt::format("{} is not a component that can be added.", type.name));
    }
    component->owner = this;
    component->description = &type;
    // Shares ownership with `created` while pointing at its `Component` part.
    components.emplace_back(created, component);
    return *component;
}

void SceneObject::throwNoComponentAt() {
    throw ArgumentOutOfRangeException("No component has that index.");
}

Ref<Component> SceneObject::GetComponent(const TypeInfo& type) const {
    return FindComponent(Where::Here, Inactive::Include, [&](Component& each) { return each.description->IsA(type); });
}

Component* SceneObject::FindComponent(Where where, Inactive inactive, FunctionRef<bool(Component&)> matches) const {
    // Only this object's own components are passed over; the search still goes on to the parent.
    // Templates are searched although `activeInHierarchy` is false throughout them.
    const bool passedOver = where == Where::Above && inactive == Inactive::Skip && !(isTemplate || activeInHierarchy);
    for (std::size_t i = 0; !passedOver && i < components.size(); ++i) {
        if (matches(*components[i])) return components[i].get();
    }
    if (where == Where::Above && ownTransform->parent) {
        return ownTransform->parent->sceneObject().FindComponent(where, inactive, matches);
    }
    if (where != Where::Below) return nullptr;
    for (const Transform* child : ownTransform->children) {
        const SceneObject& object = child->sceneObject();
        // Tests the child's own switch, which works in templates too. The object where the search
        // begins is not tested, so its components are found even while it is inactive.
        if (inactive == Inactive::Skip && !object.activeSelf) continue;
        if (Component* found = object.FindComponent(where, inactive, matches)) return found;
    }
    return nullptr;
}

void SceneObject::updateActive() {
    // The new `activeSelf` is kept and takes effect when the tree is brought to life.
    if (isTemplate) return;
    const Transform* parent = ownTransform->parent;
    std::vector<Ref<Component>> affected;
    collectActiveChanges(!parent || parent->sceneObject().activeInHierarchy, affected);
    World::Get().NoteChange();
    // If nothing changed, as when an object is switched on below an inactive parent, `affected` is
    // empty and neither branch calls a handler.
    if (activeInHierarchy) return wake(affected);
    for (const Ref<Component>& component : affected) {
        if (component) component->StopAllRoutines();
        // Tested again, since stopping the routines may have destroyed the component.
        if (component) component->updateEnabled();
    }
}

void SceneObject::wake(const std::vector<Ref<Component>>& components) {
    // A handler may change the state again, so each component looks at it afresh.
    for (const Ref<Component>& component : components) {
        // A pass of its own, so that every `OnCreate` in the tree has run before the first
        // `OnEnable`.
        if (component) component->create();
    }
    for (const Ref<Component>& component : components) {
        if (component) component->updateEnabled();
    }
}

void SceneObject::collectActiveChanges(bool parentActive, std::vector<Ref<Component>>& affected) {
    const bool active = parentActive && activeSelf;
    // Where the state stays the same, nothing below can change either, so the walk ends. A child
    // that is switched off itself is thus not entered when its parent is activated.
    if (std::exchange(activeInHierarchy, active) == active) return;
    for (std::size_t i = 1; i < components.size(); ++i) affected.push_back(components[i].get());
    for (Transform* child : ownTransform->children) child->sceneObject().collectActiveChanges(active, affected);
}

void SceneObject::collectTree(std::vector<Ref<SceneObject>>& objects) {
    objects.push_back(this);
    for (Transform* child : ownTransform->children) child->sceneObject().collectTree(objects);
}

void SceneObject::notify(void (Component::*handler)()) {
    // The conditions are read afresh on each turn, because a handler may add or remove components
    // or deactivate the object, which ends the loop.
    for (std::size_t i = 1; activeInHierarchy && i < components.size(); ++i) {
        Component& component = *components[i];
        if (component.hasBeenCreated && !component.isBeingDestroyed) Log::Guard([&] { (component.*handler)(); }, this);
    }
}

void SceneObject::destroy() {
    if (std::exchange(isBeingDestroyed, true)) return;
    const std::vector<Ref<Component>> doomed = GetComponentsInChildren<Component>(Inactive::Include);

    // The whole tree is still there while its handlers run.
    for (const Ref<Component>& component : doomed) {
        if (!component) continue;
        // Clearing `enabled` for a moment makes `updateEnabled` call `OnDisable` while the object
        // still counts as active. The old value is put back so that `OnDestroy` can read it. All
        // components are disabled before the first is destroyed.
        const bool wasEnabled = std::exchange(component->enabled, false);
        component->updateEnabled();
        if (component) component->enabled = wasEnabled;
    }
    for (const Ref<Component>& component : doomed) {
        if (component) component->callDestroy();
    }
    // A handler may have destroyed an object above this one, and this one with it.
    if (!IsAlive()) return;

    // Collected only now, since the handlers may have added objects or moved some away.
    std::vector<Ref<SceneObject>> tree;
    collectTree(tree);
    // Noted before leaving, for the notification at the end.
    Transform* parent = ownTransform->parent;
    ownTransform->leaveParent();
    for (const Ref<SceneObject>& object : tree) {
        // Components dealt with above return at once, so this reaches just those added by the
        // handlers.
        for (std::size_t i = 0; object && i < object->components.size(); ++i) object->components[i]->callDestroy();
    }
    for (const Ref<SceneObject>& object : tree) {
        if (!object) continue;
        for (const auto& component : object->components) {
            // The components stay in their object's list, so their memory lasts as long as the
            // object's.
            component->endLife();
            component->owner = nullptr;
        }
        // Clearing this also stops a `notify` that is still looping over the object.
        object->activeInHierarchy = false;
        object->ownTransform->parent = nullptr;
        object->ownTransform->children.clear();
        // The qualified call skips the override, which would start the whole procedure again for
        // each child.
        object->Object::destroy();
    }
    // Told last, when the tree is gone from its children, and only if the handlers have left the
    // parent alive.
    if (parent && parent->IsAlive()) parent->sceneObject().notify(&Component::OnChildrenChanged);
}

}  // namespace kvr::engine
