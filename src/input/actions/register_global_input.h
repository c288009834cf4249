/*
 * These components tie global input actions to their own enabled state. The base class decides
 * when actions are registered and removed, and its subclasses only supply them through
 * `makeActions`. One subclass hands over a configured list; the other seals `makeActions` and
 * opens four hooks instead: a guard, the work and the two outcomes. The button and toggle
 * components fill in those hooks and pass the outcomes on as events.
 */
#pragma once

#include "engine/controls/button.h"
#include "engine/controls/toggle.h"
#include "input/actions/global_input_dispatcher.h"

namespace kvr::input {

/// Keeps some actions registered while it is enabled. It registers them a frame late, so that the event system can
/// start first.
class GlobalInputRegistrar : public engine::Component {
public:
    // The handle is kept so that `OnDisable` can stop a registration that is still waiting.
    void OnEnable() override { registerRoutine = StartRoutine(registerNextFrame()); }
    void OnDisable() override;

protected:
    // Runs once per registration, a frame after enabling, so it sees the fields as they are then.
    virtual std::vector<InputActionPtr> makeActions() = 0;

private:
    engine::Routine registerNextFrame();

    engine::RoutineHandle registerRoutine;
    // Absent until the first registration has run, and looked up again at each later one.
    engine::Ref<GlobalInputDispatcher> dispatcher;
    std::vector<InputActionPtr> registered;
};

class RegisterGlobalInputActions final : public GlobalInputRegistrar {
public:
    static void Describe(engine::Type<RegisterGlobalInputActions>& type);

    std::vector<InputAction> inputActions;

private:
    // The dispatcher gets copies, so a change to `inputActions` while enabled takes effect only at
    // the next enabling.
    std::vector<InputActionPtr> makeActions() override { return Share(inputActions); }
};

/// Binds one input id to a guarded function.
class RegisterGlobalInputFunction : public GlobalInputRegistrar {
public:
    static void Describe(engine::Type<RegisterGlobalInputFunction>& type);

    std::string inputId;

protected:
    // Asked anew at every input. `executeFunction` runs only after it returned true, so an
    // override may rely on what was tested here.
    virtual bool canExecuteFunction() { return true; }
    virtual void executeFunction() = 0;
    virtual void onSuccess() {}
    virtual void onFailure() {}

private:
    std::vector<InputActionPtr> makeActions() final;
    void execute();
};

class TryClickButtonOnInput final : public RegisterGlobalInputFunction {
public:
    static void Describe(engine::Type<TryClickButtonOnInput>& type);

    engine::Ref<engine::Button> button;
    bool ignoreInteractable = false;
    /// Also fails while the button may not be selected.
    bool checkIfValidSelectable = false;
    engine::Event<> onSuccessEvent;
    engine::Event<> onFailureEvent;

private:
    bool canExecuteFunction() override;
    // Raises the click event directly, without a pointer press. The guard has already established
    // that `button` is set.
    void executeFunction() override { button->onClick.Raise(); }
    void onSuccess() override { onSuccessEvent.Raise(); }
    void onFailure() override { onFailureEvent.Raise(); }
};

class TryFlipToggleOnInput final : public RegisterGlobalInputFunction {
public:
    static void Describe(engine::Type<TryFlipToggleOnInput>& type);

    engine::Ref<engine::Toggle> toggle;
    engine::Event<> onSuccessEvent;
    engine::Event<> onFailureEvent;

private:
    bool canExecuteFunction() override { return toggle && toggle->IsActiveAndEnabled() && toggle->Interactable(); }
    // Sets the opposite of the current state: on becomes off, and off becomes on.
    void executeFunction() override { toggle->SetIsOn(!toggle->IsOn()); }
    void onSuccess() override { onSuccessEvent.Raise(); }
    void onFailure() override { onFailureEvent.Raise(); }
};

}  // namespace kvr::input
