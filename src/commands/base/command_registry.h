#pragma once

#include <vector>

#include "commands/base/command.h"

/// The commands that exist and are not completed, for diagnostics. It keeps none of them alive. Any thread.
namespace kvr::commands::CommandRegistry {

/// Snapshots, newest first.
std::vector<CommandPtr> GetAllCommands();
std::vector<CommandPtr> GetPendingCommands();
std::vector<CommandPtr> GetRunningCommands();

/// Forgets the completed commands that someone still holds; every listing does so too.
void PurgeDeadCommands();

/// Called by `Command`.
void NewCommand(Command& command);
void RemoveCommand(const Command& command);

}  // namespace kvr::commands::CommandRegistry
