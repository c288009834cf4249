/*
 * Decides when an input module takes over and what it selects when it does. An activator is asked
 * with the input detector and answers from gamepad, keyboard, mouse or touch activity, unless it
 * is switched off or has been forced. Once its module is current, a selector offers the object to
 * select, and the activator's own hooks adjust the cursor and pointer data.
 */
#include "input/module/activation.h"

#include <utility>

#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "engine/controls/input_field.h"
#include "engine/drawing/cursor.h"
#include "input/contexts/input_context_manager.h"
#include "input/dispatch/pointer_event_dispatcher.h"

namespace kvr::input {

using namespace engine;

void ModuleActivator::Describe(Type<ModuleActivator>& type) {
    type.Base<Component>()
        .Field("activationStrategy", &ModuleActivator::activationStrategy)
        .Field("CanActivate", &ModuleActivator::CanActivate)
        .Operation("ForceActivate", &ModuleActivator::ForceActivate);
}

bool ModuleActivator::ShouldModuleActivate(const InputDetector& detector) {
    // The exchange comes first, so one query uses up the forced yes, and that yes holds even while
    // CanActivate is off. The detector is not asked in that case.
    return std::exchange(forceActivationNextQuery, false) || (CanActivate && shouldModuleActivate(detector));
}

void ActivateModuleOnGamepadInput::Describe(Type<ActivateModuleOnGamepadInput>& type) {
    type.Base<ModuleActivator>().Field("keyboardInputs", &ActivateModuleOnGamepadInput::keyboardInputs);
}

bool ActivateModuleOnGamepadInput::shouldModuleActivate(const InputDetector& detector) const {
    if (detector.GetAnyGamepadButtonPressed() || detector.GetAnyGamepadAxisMoved()) return true;
    // Changing modules would end the editing that these keys are meant for.
    if (ControlOf(GetComponent<EventSystem>()->Selected()).As<InputFieldBase>()) return false;
    return std::ranges::any_of(keyboardInputs, [&](const std::string& id) { return detector.ButtonWasPressed(id); });
}

void ActivateModuleOnMouseOrTouchInput::Activated() {
    // Set at each activation, so that a cursor hidden meanwhile comes back, except on consoles,
    // where it is hidden.
    Cursor::SetVisible(!core::KVRApplication::isConsolePlatform());
}

void ActivateModuleOnMouseOrTouchInput::Deactivated() {
    if (const auto pointer = core::Finder::TryFind<PointerEventDispatcher>()) pointer->ClearPointerData();
}

bool ActivateModuleOnMouseOrTouchInput::shouldModuleActivate(const InputDetector& detector) const {
    return detector.GetAnyTouchActive() || detector.GetAnyMouseButtonDown() || detector.GetMouseMoved();
}

void OnActivationSelector::Describe(Type<OnActivationSelector>& type) {
    type.Base<Component>().Field("initialSelectionStrategy", &OnActivationSelector::initialSelectionStrategy);
}

Ref<SceneObject> ContextualOnActivationSelector::GetSelection(const Ref<SceneObject>& selectedWhenDeactivated) {
    const Ref<InputContextManager> contexts = OnEventSystemOrThrow<InputContextManager>();
    const InputContextPtr activeContext = contexts->ActiveContext();
    const Ref<EventSystem> eventSystem = EventSystem::Current();
    const Ref<SceneObject> initial = activeContext ? ObjectOf(activeContext->GetInitialSelection()) : nullptr;
    // The order is the priority: a present selection that the context holds beats the remembered
    // one, which beats both defaults. Null candidates are passed over, so having no active context
    // just leaves out its initial selection.
    for (const auto& candidate :
         {eventSystem->Selected(), selectedWhenDeactivated, initial, eventSystem->firstSelected}) {
        if (candidate && contexts->ActiveContextContains(ControlOf(candidate))) return candidate;
    }
    // With no fitting candidate the module starts with nothing selected.
    return nullptr;
}

}  // namespace kvr::input
