#pragma once

#include <set>
#include <string>

#include "commands/base/command.h"
#include "engine/scene/component.h"

namespace kvr::commands {

/// Lets an animation raise named signals, and code wait for one. A signal stays raised until `Reset`.
class AnimationSignal final : public engine::Component {
public:
    static void Describe(engine::Type<AnimationSignal>& type);

    void RaiseSignal(const std::string& signal) { signals.insert(signal); }
    bool IsWaiting(const std::string& signal) const { return waiting.contains(signal); }
    void Reset();

    /// Ends once the signal is raised or this component is destroyed. The empty name stands for any signal.
    [[nodiscard]] CommandPtr GetWaitForSignal(std::string signal = "");
    /// Starts that command through the executor.
    engine::RoutineHandle WaitForSignal(std::string signal = "");

    void OnDisable() override { Reset(); }

private:
    engine::Routine waitFor(std::string signal);
    bool isRaised(const std::string& signal) const;

    std::set<std::string> signals;
    std::set<std::string> waiting;
};

}  // namespace kvr::commands
