#pragma once

#include <vector>

#include "engine/events/event_data.h"

namespace kvr::engine {

class EventSystem;

/// Turns the input devices' state into events. It stands on the event system's object.
class InputModule : public Component {
public:
    /// In every frame, for every module.
    virtual void UpdateModule() {}
    virtual bool ShouldActivateModule() = 0;
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    /// In every frame, for the current module.
    virtual void Process() = 0;
    virtual bool IsPointerOverSceneObject(int /*pointerId*/) { return false; }

protected:
    EventSystem& eventSystem() const;
};

/// Knows what is selected and what lies under a pointer, and gives the frame to one of its input modules: the first
/// that asks for it, or else the one that had it.
class EventSystem final : public Component {
public:
    static void Describe(Type<EventSystem>& type);
    /// The oldest enabled one; absent when there is none.
    static Ref<EventSystem> Current();
    /// The event system's turn in the frame.
    static void UpdateCurrent();

    Ref<InputModule> CurrentModule() const { return currentModule; }
    Ref<SceneObject> Selected() const { return selected; }
    /// Tells the old object and then the new one. From inside one of those handlers, it does nothing.
    void SetSelected(Ref<SceneObject> object);
    bool AlreadySelecting() const { return selecting; }
    bool IsPointerOverSceneObject(int pointerId = -1) const;

    /// Appends the graphics under a screen point, topmost first.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);

    void OnEnable() override;
    void OnDisable() override;

    Ref<SceneObject> firstSelected;
    bool sendNavigationEvents = true;
    float pixelDragThreshold = 10;

private:
    void update();
    void changeModule(const Ref<InputModule>& module);

    Ref<InputModule> currentModule;
    Ref<SceneObject> selected;
    bool selecting = false;
};

}  // namespace kvr::engine
