/*
 * Enabling a registrar starts a routine that waits one frame, finds the dispatcher beside the
 * event system, then builds and registers the actions. Disabling cancels that routine or takes
 * back what it registered. The function variant supplies one action whose handler asks a guard
 * first, then does its work and reports success, or reports failure alone.
 */
#include "input/actions/register_global_input.h"

#include "input/base/event_system_extensions.h"

namespace kvr::input {

using namespace engine;

void GlobalInputRegistrar::OnDisable() {
    // Disabling during the frame of waiting ends the routine before it registers, so the list
    // below is still empty.
    if (registerRoutine) registerRoutine->Stop();
    // The exchange empties the member first, so a second disable finds nothing left to unregister.
    for (const InputActionPtr& action : std::exchange(registered, {})) {
        if (dispatcher) dispatcher->UnregisterInput(action);
    }
}

Routine GlobalInputRegistrar::registerNextFrame() {
    co_yield nullptr;
    dispatcher = OnEventSystemOrThrow<GlobalInputDispatcher>();
    // Kept because unregistering needs these very pointers; another call of `makeActions` would
    // build different objects.
    registered = makeActions();
    for (const InputActionPtr& action : registered) dispatcher->RegisterInput(action);
}

void RegisterGlobalInputActions::Describe(Type<RegisterGlobalInputActions>& type) {
    type.Base<Component>().Field("inputActions", &RegisterGlobalInputActions::inputActions);
}

void RegisterGlobalInputFunction::Describe(Type<RegisterGlobalInputFunction>& type) {
    type.Base<Component>().Field("inputId", &RegisterGlobalInputFunction::inputId);
}

std::vector<InputActionPtr> RegisterGlobalInputFunction::makeActions() {
    const auto action = std::make_shared<InputAction>();
    action->InputId = inputId;
    // The handler takes no argument, so the input's value plays no part in whether it runs.
    action->Action.Add(this, &RegisterGlobalInputFunction::execute);
    return {action};
}

void RegisterGlobalInputFunction::execute() {
    if (!canExecuteFunction()) return onFailure();
    executeFunction();
    onSuccess();
}

void TryClickButtonOnInput::Describe(Type<TryClickButtonOnInput>& type) {
    type.Base<RegisterGlobalInputFunction>()
        .Field("button", &TryClickButtonOnInput::button)
        .Field("ignoreInteractable", &TryClickButtonOnInput::ignoreInteractable)
        .Field("checkIfValidSelectable", &TryClickButtonOnInput::checkIfValidSelectable)
        .Field("onSuccessEvent", &TryClickButtonOnInput::onSuccessEvent)
        .Field("onFailureEvent", &TryClickButtonOnInput::onFailureEvent);
}

bool TryClickButtonOnInput::canExecuteFunction() {
    // `ignoreInteractable` lifts only the interactable test: a missing or inactive button still
    // fails.
    if (!button || !button->IsActiveAndEnabled() || !(button->Interactable() || ignoreInteractable)) return false;
    return !checkIfValidSelectable || IsSelectionAllowed(EventSystem::Current(), button->sceneObject());
}

void TryFlipToggleOnInput::Describe(Type<TryFlipToggleOnInput>& type) {
    type.Base<RegisterGlobalInputFunction>()
        .Field("toggle", &TryFlipToggleOnInput::toggle)
        .Field("onSuccessEvent", &TryFlipToggleOnInput::onSuccessEvent)
        .Field("onFailureEvent", &TryFlipToggleOnInput::onFailureEvent);
}

}  // namespace kvr::input
