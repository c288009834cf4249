#pragma once

#include "core/scene/scene_object_interfaces.h"
#include "engine/scene/transform.h"

namespace kvr::content {

/// A component that makes an instance of a template on demand.
class ITriggeredInstantiator : public virtual core::ISceneObject {
public:
    /// Absent without a template.
    virtual engine::Ref<engine::SceneObject> Instantiate() = 0;
    virtual void DestroyInstance() = 0;
    virtual bool Instantiated() const = 0;

    /// `Instantiate`, and then the instance's first component of a class or interface.
    template <class T>
    engine::Ref<T> InstantiateAs() {
        const engine::Ref<engine::SceneObject> instance = Instantiate();
        return instance ? instance->GetComponent<T>() : nullptr;
    }
};

/// Makes one instance below itself, and answers that same one until it is destroyed.
class TriggeredInstantiator : public engine::Component, public ITriggeredInstantiator {
public:
    static void Describe(engine::Type<TriggeredInstantiator>& type);

    engine::Ref<engine::SceneObject> Instantiate() override;
    void AnimationInstantiate() { Instantiate(); }
    void DestroyInstance() override;
    bool Instantiated() const override { return static_cast<bool>(instance); }
    engine::Ref<engine::SceneObject> GetTemplate() const { return Template; }

    engine::Ref<engine::SceneObject> Template;
    bool ZeroOutTransform = true;
    /// Below 0, the instance stays the last child.
    int siblingIndex = -1;

protected:
    /// On every `Instantiate`; the instance is absent when there is no template.
    virtual void configureInstance(const engine::Ref<engine::SceneObject>& /*made*/) {}
    virtual void cleanupInstance(const engine::Ref<engine::SceneObject>& /*made*/) {}

private:
    engine::Ref<engine::SceneObject> instance;
};

/// Makes a new child on every call, and keeps track of none.
class ChildTemplateInstantiator : public engine::Component, public ITriggeredInstantiator {
public:
    static void Describe(engine::Type<ChildTemplateInstantiator>& type);

    engine::Ref<engine::SceneObject> Instantiate() override;
    void DestroyInstance() override {}
    bool Instantiated() const override { return false; }
    /// Destroys all children at once.
    void RemoveChildren();

    engine::Ref<engine::Transform> childTemplate;
};

/// A template, the place for its copies, and the last copy made.
struct RuntimeTemplateData {
    static void Describe(engine::Type<RuntimeTemplateData>& type);

    engine::SceneObject& CreateInstance();
    template <class T>
    engine::Ref<T> CreateInstance() {
        return CreateInstance().GetComponent<T>();
    }
    void DestroyInstance();

    engine::Ref<engine::Transform> template_;
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::Transform> instance;
};

}  // namespace kvr::content
