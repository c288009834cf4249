/*
 * Looks up the scene's runner on each call and hands it the work; `Enqueue` wraps the work here,
 * while the executor does so itself.
 */
#include "commands/runners/command_util.h"

#include "commands/runners/command_executor.h"
#include "commands/runners/command_queue.h"
#include "core/services/finder.h"

namespace kvr::commands::CommandUtil {

engine::RoutineHandle Execute(engine::SequencePtr work) {
    return CommandExecutor::Find()->Execute(std::move(work));
}

void Enqueue(engine::SequencePtr work) {
    core::Finder::FindOrThrow<CommandQueue>()->Enqueue(AsCommand(std::move(work)));
}

}  // namespace kvr::commands::CommandUtil
