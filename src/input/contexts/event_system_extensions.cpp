/*
 * Decides whether an object may become the event system's selection, and selects it if so. The
 * active input context is asked first and the current module after it; both are looked up on each
 * call, so the answer follows whatever is active at that moment. The other helpers turn objects
 * into controls and back and name the current module, with an empty result for null.
 */
#include "input/contexts/event_system_extensions.h"

#include "engine/base/type_names.h"
#include "engine/controls/input_field.h"
#include "input/contexts/input_context_manager.h"
#include "input/module/composite_input_module.h"

namespace kvr::input {

using namespace engine;

Ref<SceneObject> ObjectOf(const Ref<Selectable>& control) {
    return control ? &control->sceneObject() : nullptr;
}

Ref<Selectable> ControlOf(const Ref<SceneObject>& object) {
    return object ? object->GetComponent<Selectable>() : nullptr;
}

bool IsSelectionAllowed(const Ref<EventSystem>& eventSystem, const Ref<SceneObject>& object) {
    if (!eventSystem) return false;
    // Null means clearing the selection, which neither a context nor a module can refuse.
    if (!object) return true;
    const Ref<Selectable> control = ControlOf(object);
    const auto manager = eventSystem->GetComponent<InputContextManager>();
    if (const InputContextPtr context = manager ? manager->ActiveContext() : nullptr) {
        // An object without a Selectable yields a null control, which Contains rejects, so it
        // cannot be selected while a context is active.
        if (!context->Contains(control)) return false;
    }
    // An input field passes even under a module that allows no persistent selection, but only once
    // the context has accepted it.
    if (control.As<InputField>()) return true;
    const auto module = eventSystem->CurrentModule().As<CompositeInputModule>();
    return !module || module->AllowPersistentSelection();
}

bool SelectIfAllowed(const Ref<EventSystem>& eventSystem, const Ref<SceneObject>& object) {
    if (!eventSystem || !IsSelectionAllowed(eventSystem, object)) return false;
    eventSystem->SetSelected(object);
    return true;
}

std::string GetModuleType(const Ref<InputModule>& module) {
    if (!module) return {};
    const auto composite = module.As<CompositeInputModule>();
    const InputModule& other = *module;
    return composite ? composite->TypeIdentifier() : DottedNameOf(typeid(other));
}

std::string GetCurrentModuleType(const Ref<EventSystem>& eventSystem) {
    return eventSystem ? GetModuleType(eventSystem->CurrentModule()) : std::string();
}

}  // namespace kvr::input
