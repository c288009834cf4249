#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/types/type.h"

namespace kvr::input {

/// What named buttons and axes of the input detector do.
struct InputAction {
    static void Describe(engine::Type<InputAction>& type);

    /// `InputId`, then the additional ones.
    std::vector<std::string> InputIds() const;

    std::string InputId;
    std::vector<std::string> AdditionalInputIds;
    /// Receives the axis value, or 0 for a button.
    engine::Event<float> Action;
};

using InputActionPtr = std::shared_ptr<InputAction>;

/// Copies of a component's actions, with their wiring, for a context or a dispatcher to hold.
std::vector<InputActionPtr> Share(const std::vector<InputAction>& actions);

class IInputActionExecutor {
public:
    virtual ~IInputActionExecutor() = default;
    /// An id without an action is ignored.
    virtual void ExecuteInput(const std::string& inputId, float value) = 0;
};

}  // namespace kvr::input
