#pragma once

#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/time/time.h"
#include "support/commands/command_test.h"

namespace kvr::commands {

/// Notes "<name>@<frame>" at each of its steps, and ends with a given outcome.
class Scripted final : public FailableCommand {
public:
    Scripted(std::vector<std::string>& trace, std::string name, int yields, core::ErrorInfo outcome)
        : trace(trace), name(std::move(name)), yields(yields), outcome(std::move(outcome)) {}

    const std::string& Name() const { return name; }

private:
    engine::Routine execute() override {
        for (int step = 0; step <= yields; ++step) {
            if (step > 0) co_yield engine::NextFrame;
            trace.push_back(name + "@" + std::to_string(engine::Time::FrameCount()));
        }
        status = outcome;
    }

    std::vector<std::string>& trace;
    std::string name;
    int yields;
    core::ErrorInfo outcome;
};

class ScriptedTest : public testing::CommandTest {
public:
    /// The commands go before the trace that they write to.
    ~ScriptedTest() override { runningEngine.reset(); }

    std::shared_ptr<Scripted> Script(std::string name, int yields = 0, core::ErrorInfo outcome = {}) {
        return std::make_shared<Scripted>(trace, std::move(name), yields, std::move(outcome));
    }

    std::vector<std::string> trace;
};

inline engine::Routine ThrowAfter(int yields) {
    for (int step = 0; step < yields; ++step) co_yield engine::NextFrame;
    throw engine::InvalidOperationException("Jammed");
}

/// Leaves the stepping of what it is given to the engine.
inline engine::Routine Yielding(engine::Yield awaited) {
    co_yield awaited;
}

}  // namespace kvr::commands
