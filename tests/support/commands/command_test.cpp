/*
 * Adds the two command runners to a test's engine once the types they build on are registered, and
 * steps the engine while work runs.
 */
#include "support/commands/command_test.h"

#include "commands/register_types.h"
#include "core/register_types.h"
#include "data/register_types.h"

namespace kvr::testing {

void CommandTest::AddRunners() {
    core::RegisterTypes();
    data::RegisterTypes();
    commands::RegisterTypes();
    executor = Add<commands::CommandExecutor>();
    queue = Add<commands::CommandQueue>();
}

bool CommandTest::RunToEnd(engine::SequencePtr work, float seconds) {
    const engine::RoutineHandle routine = executor->Execute(std::move(work));
    // Work that runs out of time gives false without being asked whether it failed.
    return StepUntil([&] { return routine->IsDone(); }, seconds) && !routine->Failed();
}

}  // namespace kvr::testing
