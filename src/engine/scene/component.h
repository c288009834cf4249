#pragma once

#include <vector>

#include "engine/routines/routine.h"
#include "engine/routines/scheduler.h"
#include "engine/scene/scene_object.h"

namespace kvr::engine {

/// A piece of behaviour or data on a scene object. The engine calls its handlers; an exception from one is logged and
/// ends only that call.
class Component : public Object {
public:
    static void Describe(Type<Component>& type);

    /// These two throw `MissingReference` once the component is destroyed.
    SceneObject& sceneObject() const { return liveOwner(); }
    Transform& transform() const { return liveOwner().transform(); }
    /// Throws `InvalidCastException` when the object has a plain transform.
    RectTransform& rectTransform() const { return liveOwner().rectTransform(); }

    const std::string& Name() const override { return liveOwner().Name(); }
    void SetName(std::string value) override { liveOwner().SetName(std::move(value)); }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled, and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return enabled && owner && owner->ActiveInHierarchy(); }

    /// Takes the first step inside this call. The routine ends when the object is deactivated or the component is
    /// destroyed, not when it is disabled. On an inactive object this logs an error and answers none.
    RoutineHandle StartRoutine(SequencePtr sequence);
    /// Stops the routine that was started with this sequence; a handle has its own `Stop`.
    void StopRoutine(const SequencePtr& sequence);
    void StopAllRoutines();

    template <class T>
    Ref<T> GetComponent() const {
        return liveOwner().GetComponent<T>();
    }

    /// Once, when the object first becomes active: its fields are set and all its siblings exist.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, after the first `OnEnable` and before the first frame handler; never inside the call that made it.
    virtual void OnStart() {}
    virtual void OnFrame() {}
    /// On each fixed-length physics step, before the frame handlers; `Time::Delta` is the step's length there.
    /// A frame may hold no step or several.
    virtual void OnPhysicsStep() {}
    /// After the frame handlers, routines and animators of all components. A class that declares
    /// `static constexpr bool LateFrameLast = true` runs after every class that does not.
    virtual void OnLateFrame() {}
    /// Also when the object is deactivated, and before `OnDestroy`.
    virtual void OnDisable() {}
    /// Only after `OnCreate`.
    virtual void OnDestroy() {}

    // These reach the created components of active objects.
    virtual void OnChildrenChanged() {}
    /// The object, or one above it, has another parent.
    virtual void OnParentChanged() {}
    virtual void OnRectSizeChanged() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    /// Lets `TypeOf` record which per-frame handlers a class overrides, so that the others cost nothing.
    template <class T>
    static void NoteHandlers(TypeInfo& type) {
        using Inherited = void (Component::*)();
        type.handlesFrame = !requires { requires std::same_as<decltype(&T::OnFrame), Inherited>; };
        type.handlesLateFrame = !requires { requires std::same_as<decltype(&T::OnLateFrame), Inherited>; };
        type.handlesPhysicsStep = !requires { requires std::same_as<decltype(&T::OnPhysicsStep), Inherited>; };
        if constexpr (requires { T::LateFrameLast; }) type.lateFrameLast = T::LateFrameLast;
    }

protected:
    void destroy() override;

private:
    friend class SceneObject;
    friend class World;
    friend class HandlerList;

    SceneObject& liveOwner() const {
        if (!owner) throwOwnerGone();
        return *owner;
    }
    [[noreturn]] static void throwOwnerGone();
    void create();
    /// Calls `OnEnable` or `OnDisable` when the component's state asks for it.
    void updateEnabled();
    void start();
    void callDestroy();

    /// Held plainly, since every walk of the hierarchy reads it: the object clears it as the component's life ends,
    /// and the memory of both lasts until the frame's end.
    SceneObject* owner = nullptr;
    const TypeInfo* description = nullptr;
    std::vector<RoutineHandle> routines;
    int frameSlot = -1;
    int lateFrameSlot = -1;
    int physicsStepSlot = -1;
    bool enabled = true;
    bool hasBeenCreated = false;
    bool hasBeenEnabled = false;
    bool hasBeenStarted = false;
    bool isBeingDestroyed = false;
};

}  // namespace kvr::engine
