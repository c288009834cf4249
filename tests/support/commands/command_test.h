#pragma once

#include "commands/commands.h"
#include "commands/runners/command_executor.h"
#include "commands/runners/command_queue.h"
#include "support/engine_test.h"

namespace kvr::testing {

/// An engine whose scene has a command executor and a command queue.
class CommandTest : public EngineTest {
public:
    CommandTest() { AddRunners(); }

    /// Registers the types up to this library and adds both runners; call it again after `Restart`.
    void AddRunners();

    /// Runs the work through the executor and steps to its end; false when it threw, or ran out of engine time.
    [[nodiscard]] bool RunToEnd(engine::SequencePtr work, float seconds = 30);

    engine::Ref<commands::CommandExecutor> executor;
    engine::Ref<commands::CommandQueue> queue;
};

}  // namespace kvr::testing
