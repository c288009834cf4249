/*
 * Decides whether an object may become the selection, and names the input module in use. The
 * selection checks build on each other: selecting asks for the general permission, which first
 * asks the active context and then the current module. Context holder and module are looked up
 * through the event system at each call, so no state is kept here.
 */
#include "input/base/event_system_extensions.h"

#include "engine/base/type_names.h"
#include "engine/controls/input_field.h"

namespace kvr::input {

using namespace engine;

Ref<SceneObject> ObjectOf(const Ref<Selectable>& control) {
    return control ? &control->sceneObject() : nullptr;
}

Ref<Selectable> ControlOf(const Ref<SceneObject>& object) {
    return object ? object->GetComponent<Selectable>() : nullptr;
}

bool IsAllowedByActiveContext(const Ref<EventSystem>& eventSystem, const Ref<SceneObject>& object) {
    if (!eventSystem) return false;
    if (!object) return true;
    const auto contexts = eventSystem->GetComponent<IInputContextHolder>();
    // Without a holder nothing is restricted. An object without a control reaches the holder as an
    // absent control.
    return !contexts || contexts->ActiveContextContains(ControlOf(object));
}

bool IsSelectionAllowed(const Ref<EventSystem>& eventSystem, const Ref<SceneObject>& object) {
    if (!object) return true;
    // This also turns away a missing event system, so the pointer can be used below.
    if (!IsAllowedByActiveContext(eventSystem, object)) return false;
    if (ControlOf(object).As<InputField>()) return true;
    // A module that does not implement the interface yields null here, and then does not restrict
    // the selection.
    const auto module = eventSystem->CurrentModule().As<ICompositeInputModule>();
    return !module || module->AllowPersistentSelection();
}

bool SelectIfAllowed(const Ref<EventSystem>& eventSystem, const Ref<SceneObject>& object) {
    // Clearing is always allowed, but without an event system there is no selection to clear.
    if (!eventSystem || !IsSelectionAllowed(eventSystem, object)) return false;
    eventSystem->SetSelected(object);
    return true;
}

std::string GetModuleType(const Ref<InputModule>& module) {
    if (!module) return {};
    const auto composite = module.As<ICompositeInputModule>();
    // `typeid` needs a reference to the module itself to give its dynamic class; applied to the
    // `Ref`, it would name the wrapper.
    const InputModule& other = *module;
    return composite ? composite->TypeIdentifier() : DottedNameOf(typeid(other));
}

std::string GetCurrentModuleType(const Ref<EventSystem>& eventSystem) {
    return eventSystem ? GetModuleType(eventSystem->CurrentModule()) : std::string();
}

}  // namespace kvr::input
