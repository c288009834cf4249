/*
 * Both commands step other work to its end and set `status` after the last step. One catches what
 * the work throws; the other picks its second part by the outcome of the first.
 */
#include "commands/failures/outcome_commands.h"

#include "commands/base/guarded_sequence.h"
#include "engine/base/exceptions.h"

namespace kvr::commands {

using namespace engine;

// No work is a failure of the step, which the guard turns into the outcome like any other.
ExceptionHandledCommand::ExceptionHandledCommand(SequencePtr command) : command(std::move(command)) {}

std::string ExceptionHandledCommand::ToString() const {
    return "[ExceptionHandledCommand:" + (command ? command->ToString() : "") + "]";
}

Routine ExceptionHandledCommand::execute() {
    const auto guard = std::make_shared<GuardedSequence>(command);
    while (advance(guard)) co_yield guard->Current();
    status = guard->Error() ? core::ErrorInfo(guard->Error()) : StatusOf(command);
}

FailableEither::FailableEither(FailablePtr command, Branch trueCommand, Branch falseCommand)
    : command(std::move(command)), trueCommand(std::move(trueCommand)), falseCommand(std::move(falseCommand)) {
    // The parameter hides the member and has been moved from by now, so the check has to read
    // `this->command`.
    if (!this->command) throw ArgumentNullException("command");
}

std::string FailableEither::ToString() const {
    return "FailableEither: " + command->ToString();
}

Routine FailableEither::execute() {
    while (advance(command)) co_yield command->Current();
    // The branch is built only now, so its factory can use what the command left behind; the other
    // factory is not called.
    const SequencePtr branch = StatusOf(command).Succeeded() ? trueCommand() : falseCommand();
    while (advance(branch)) co_yield branch->Current();
    status = StatusOf(branch);
}

}  // namespace kvr::commands
