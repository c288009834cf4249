/*
 * Wraps work in a command, logs it on request and starts it as a routine on this component. The
 * two listings are static and read `CommandRegistry`, so they need no executor in the scene.
 */
#include "commands/runners/command_executor.h"

#include <algorithm>
#include <vector>

#include "commands/base/command_registry.h"
#include "core/services/finder.h"
#include "engine/base/log.h"

namespace kvr::commands {

using namespace engine;

namespace {

// Sorting by text makes the result independent of the registry's order. An empty list puts the
// word straight after the heading, as in "Pending Commands:Empty".
std::string listing(std::string heading, const std::vector<CommandPtr>& commands) {
    if (commands.empty()) return heading + "Empty";
    std::vector<std::string> descriptions;
    for (const CommandPtr& command : commands) descriptions.push_back(command->ToString());
    std::ranges::sort(descriptions);
    for (const std::string& description : descriptions) heading += "\n\n" + description;
    return heading;
}

}  // namespace

void CommandExecutor::Describe(Type<CommandExecutor>& type) {
    type.Base<Component>()
        .Named("kvr.core.commands.CommandExecutor")
        .Field("LogExecutions", &CommandExecutor::LogExecutions);
}

Ref<CommandExecutor> CommandExecutor::Find() {
    return core::Finder::FindOrThrow<CommandExecutor>();
}

RoutineHandle CommandExecutor::Execute(SequencePtr work) {
    CommandPtr command = AsCommand(std::move(work));
    // Written before the command moves into its routine, so the line precedes whatever the first
    // step logs.
    if (LogExecutions) Log::Info("Executing: " + command->ToString());
    return StartRoutine(std::move(command));
}

std::string CommandExecutor::getPendingCommands() {
    return listing("Pending Commands:", CommandRegistry::GetPendingCommands());
}

std::string CommandExecutor::getExecutingCommands() {
    return listing("Running Commands:", CommandRegistry::GetRunningCommands());
}

}  // namespace kvr::commands
