#pragma once

#include <optional>

#include "core/scene/component_lookup.h"
#include "engine/controls/selectable.h"
#include "engine/events/event_system.h"

namespace kvr::input {

using engine::Ref;
using Selectables = std::vector<Ref<engine::Selectable>>;

/// The component beside the current event system; absent without either.
template <class T>
Ref<T> OnEventSystem() {
    const auto eventSystem = engine::EventSystem::Current();
    return eventSystem ? eventSystem->GetComponent<T>() : nullptr;
}

template <class T>
Ref<T> OnEventSystemOrThrow() {
    return core::SceneObjectUtil::GetComponentOrThrow<T>(engine::EventSystem::Current()->sceneObject());
}

/// The input contexts' say in a selection, from the component that holds them beside the event system.
class IInputContextHolder {
public:
    virtual ~IInputContextHolder() = default;
    /// True while no context is active.
    virtual bool ActiveContextContains(const Ref<engine::Selectable>& control) const = 0;
};

/// Our input module, as the helpers below it see it.
class ICompositeInputModule {
public:
    virtual ~ICompositeInputModule() = default;
    virtual bool AllowPersistentSelection() const = 0;
    virtual const std::string& TypeIdentifier() const = 0;
};

/// Both pass an absent argument on.
Ref<engine::SceneObject> ObjectOf(const Ref<engine::Selectable>& control);
Ref<engine::Selectable> ControlOf(const Ref<engine::SceneObject>& object);

/// Nothing is allowed without an event system, and clearing the selection always with one. An object must be available
/// in the active context.
bool IsAllowedByActiveContext(const Ref<engine::EventSystem>& eventSystem, const Ref<engine::SceneObject>& object);
/// Clearing (no object) always; otherwise as the active context allows and, unless the object is a plain input field,
/// the current module keeps selections.
bool IsSelectionAllowed(const Ref<engine::EventSystem>& eventSystem, const Ref<engine::SceneObject>& object);
/// Answers whether it was allowed; without an event system nothing is.
bool SelectIfAllowed(const Ref<engine::EventSystem>& eventSystem, const Ref<engine::SceneObject>& object);

/// "Gamepad" or "MouseOrTouch" for our modules, the class name for another, and empty for none.
std::string GetModuleType(const Ref<engine::InputModule>& module);
std::string GetCurrentModuleType(const Ref<engine::EventSystem>& eventSystem);

}  // namespace kvr::input
