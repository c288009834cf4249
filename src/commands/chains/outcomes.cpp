/*
 * Builds the links that go on by outcome. `OnSuccess` and `OnFailure` first wrap the receiver so
 * that an exception becomes a status, then give `FailableEither` one branch with the caller's work
 * and one that only supplies an outcome. Statuses are read through shared pointers when a branch
 * is made, not when the chain is built.
 */
#include "commands/chains/outcomes.h"

#include "commands/chains/then.h"

namespace kvr::commands {

using core::ErrorInfo;
using engine::SequencePtr;

FailablePtr Outcomes::AsSuccess(SequencePtr work) {
    if (!work) return std::make_shared<FallThroughCommand>();
    return std::make_shared<Validator>(std::move(work), [] { return ErrorInfo(); });
}

FailableCommandPtr Outcomes::OnSuccess(FailablePtr receiver, std::function<FailablePtr()> next) {
    const FailablePtr safeCommand = receiver | WithExceptionHandling();
    // The failure branch repeats the receiver's status, so a later `OrElse` still gets the
    // original error.
    return std::make_shared<FailableEither>(safeCommand, std::move(next), [safeCommand] {
        return std::make_shared<FallThroughCommand>(safeCommand->Status());
    });
}

FailableCommandPtr Outcomes::OnFailure(FailablePtr receiver, std::function<FailablePtr(const ErrorInfo&)> fallback) {
    const FailablePtr safeCommand = receiver | WithExceptionHandling();
    return std::make_shared<FailableEither>(
        safeCommand, [] { return AsSuccess(nullptr); },
        [safeCommand, fallback = std::move(fallback)] { return fallback(safeCommand->Status()); });
}

DecoratorTo<FailableCommandPtr> WithExceptionHandling() {
    return {[](SequencePtr work) { return std::make_shared<ExceptionHandledCommand>(std::move(work)); }};
}

Decorator<std::function<FailablePtr(FailablePtr)>> ThenMaybeLog(std::string message, bool loggingEnabled) {
    return {[=](FailablePtr command) -> FailablePtr {
        if (!loggingEnabled) return command;
        // `ThenLog` answers a plain sequence without an outcome, so `Validate` puts the command's
        // own back on top.
        return command | ThenLog(message) | Validate([command] { return command->Status(); });
    }};
}

}  // namespace kvr::commands
