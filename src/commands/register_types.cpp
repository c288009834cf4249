/*
 * One call hands five classes to the engine's type registry; a new component that scene data
 * should name has to be added to this list.
 */
#include "commands/register_types.h"

#include "commands/animation/animation_signal.h"
#include "commands/application/exit_application_control.h"
#include "commands/application/memory_watchdog.h"
#include "commands/runners/command_executor.h"
#include "commands/runners/command_queue.h"
#include "engine/types/type_registry.h"

namespace kvr::commands {

void RegisterTypes() {
    engine::Types::Register<CommandExecutor, CommandQueue, AnimationSignal, ExitApplicationControl, MemoryWatchdog>();
}

}  // namespace kvr::commands
