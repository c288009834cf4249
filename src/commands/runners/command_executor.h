#pragma once

#include <string>

#include "commands/base/command.h"
#include "engine/scene/component.h"

namespace kvr::commands {

/// Runs any number of commands side by side, each as a routine of its own.
class CommandExecutor final : public engine::Component {
public:
    static void Describe(engine::Type<CommandExecutor>& type);

    /// The scene's executor; both throw when there is none.
    static engine::Ref<CommandExecutor> Find();
    static engine::Ref<CommandExecutor> Get() { return Find(); }

    /// The first step runs inside this call. Yield the answer to wait for the end.
    engine::RoutineHandle Execute(engine::SequencePtr work);

    /// Sorted descriptions of all such commands, whoever runs them, for error reports.
    static std::string getPendingCommands();
    static std::string getExecutingCommands();

    /// Logs every command that the executor or a queue starts.
    bool LogExecutions = false;
};

}  // namespace kvr::commands
