#pragma once

#include <map>

#include "commands/base/command.h"
#include "commands/failures/interruption.h"
#include "engine/scene/component.h"
#include "input/actions/input_action.h"

namespace kvr::input {

/// The actions that hold on every screen, unless the active context suppresses them. It stands on the event system's
/// object.
class GlobalInputDispatcher final : public engine::Component, public IInputActionExecutor {
public:
    /// An action that is registered twice runs twice.
    void RegisterInput(const InputActionPtr& inputAction);
    /// Throws for an id under which nothing was ever registered.
    void UnregisterInput(const InputActionPtr& inputAction);
    /// Runs the id's actions as they stood at the call, oldest first.
    void ExecuteInput(const std::string& inputId, float value) override;

private:
    std::map<std::string, std::vector<InputActionPtr>> inputActionLookup;
};

/// Ends at the first press of any of its inputs.
class UntilGlobalInputAction final : public commands::Command, public commands::IReceivesInterrupt {
public:
    explicit UntilGlobalInputAction(std::string inputId, std::vector<std::string> additionalInputIds = {});
    ~UntilGlobalInputAction() override { cleanUp(); }

    void Interrupted() override { cleanUp(); }

private:
    engine::Routine execute() override;
    void cleanUp();

    InputActionPtr action = std::make_shared<InputAction>();
    bool fired = false;
    engine::Ref<GlobalInputDispatcher> inputDispatcher;
};

}  // namespace kvr::input
