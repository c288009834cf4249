#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/function_ref.h"
#include "engine/scene/object.h"

namespace kvr::engine {

class Component;
class Transform;
class RectTransform;

/// Whether a search goes into objects that are switched off.
enum class Inactive { Skip, Include };

/// A node of the scene: a name, a transform with its children, and components in the order they were added.
/// In every search, `T` is a component class or an interface, and a disabled component counts.
class SceneObject final : public Object {
public:
    static constexpr std::string_view DefaultTag = "Untagged";
    static constexpr int IgnoreRaysLayer = 2;

    static void Describe(Type<SceneObject>& type);

    /// A new, active object, at the root or as the last child of `parent`.
    static Ref<SceneObject> Create(std::string name, const Ref<Transform>& parent = {});
    /// The same with a rectangle transform.
    static Ref<SceneObject> CreateRect(std::string name, const Ref<Transform>& parent = {});

    Transform& transform() const { return *ownTransform; }
    /// Throws `InvalidCastException` when the object has a plain transform.
    RectTransform& rectTransform() const;

    bool ActiveSelf() const { return activeSelf; }
    /// Active, and below active objects only. A template never is.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// The handlers run inside this call, and deactivating ends the routines of all components from here down.
    void SetActive(bool active);

    /// Part of an inert tree that is there to be read and copied.
    bool IsTemplate() const { return isTemplate; }
    /// Lets this object's root, with all below it, outlast scene changes.
    void KeepAcrossScenes();

    /// On an active object, `OnCreate` and `OnEnable` run inside this call.
    template <class T>
    Ref<T> AddComponent() {
        return AddComponent(TypeOf<T>()).template As<T>();
    }
    /// `setUp` receives the component before any handler runs, to set what scene data otherwise would.
    template <class T>
    Ref<T> AddComponent(std::type_identity_t<FunctionRef<void(T&)>> setUp) {
        return addComponent(TypeOf<T>(), [&](Component& added) { setUp(dynamic_cast<T&>(added)); }).template As<T>();
    }
    Ref<Component> AddComponent(const TypeInfo& type);

    /// The first is the transform. Indexes are checked.
    int ComponentCount() const { return static_cast<int>(components.size()); }
    Component& ComponentAt(int index) const {
        if (index < 0 || index >= ComponentCount()) throwNoComponentAt();
        return *components[index];
    }

    template <class T>
    Ref<T> GetComponent() const {
        return first<T>(Where::Here, Inactive::Include);
    }
    Ref<Component> GetComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return all<T>(Where::Here, Inactive::Include);
    }

    /// Depth first, beginning with this object.
    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return first<T>(Where::Below, inactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return all<T>(Where::Below, inactive);
    }

    /// Upwards, beginning with this object.
    template <class T>
    Ref<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const {
        return first<T>(Where::Above, inactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(Inactive inactive = Inactive::Skip) const {
        return all<T>(Where::Above, inactive);
    }

    enum class Where { Here, Below, Above };
    /// The search behind those above, which allocates nothing: the first component that `matches`, or null.
    /// `matches` must not change the hierarchy.
    Component* FindComponent(Where where, Inactive inactive, FunctionRef<bool(Component&)> matches) const;

    std::string tag{DefaultTag};
    int layer = 0;
    /// Left out of listings of the hierarchy.
    bool hidden = false;

protected:
    void destroy() override;

private:
    friend class Component;
    friend class ObjectTree;
    friend class Transform;
    friend class World;

    template <class T>
    Ref<T> first(Where where, Inactive inactive) const {
        return dynamic_cast<T*>(FindComponent(where, inactive, [](auto& each) { return dynamic_cast<T*>(&each); }));
    }

    template <class T>
    std::vector<Ref<T>> all(Where where, Inactive inactive) const {
        std::vector<Ref<T>> found;
        FindComponent(where, inactive, [&](auto& each) {
            if (T* match = dynamic_cast<T*>(&each)) found.push_back(match);
            return false;
        });
        return found;
    }

    [[noreturn]] static void throwNoComponentAt();
    Ref<Component> addComponent(const TypeInfo& type, FunctionRef<void(Component&)> setUp);
    /// Adds a component without calling it.
    Component& attach(const TypeInfo& type);
    /// Brings `activeInHierarchy` up to date from here down, and calls the handlers that this is due to.
    void updateActive();
    void collectActiveChanges(bool parentActive, std::vector<Ref<Component>>& affected);
    static void wake(const std::vector<Ref<Component>>& components);
    void collectTree(std::vector<Ref<SceneObject>>& objects);
    /// Calls a handler of each created component, when the object is active.
    void notify(void (Component::*handler)());

    std::vector<std::shared_ptr<Component>> components;
    Transform* ownTransform = nullptr;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    /// An object is also inert while it is being built.
    bool isTemplate = true;
    bool isKept = false;
    bool isBeingDestroyed = false;
};

}  // namespace kvr::engine
