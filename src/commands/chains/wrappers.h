#pragma once

#include <string>

#include "commands/base/command.h"
#include "commands/base/decorator.h"

namespace kvr::engine {
class SceneObject;
}  // namespace kvr::engine

namespace kvr::commands {

/// Hands its command to the executor and ends at once.
class AsyncCommand final : public Command {
public:
    explicit AsyncCommand(engine::SequencePtr work) : command(AsCommand(std::move(work))) {}

    bool AsyncCompleted() const { return command->Completed(); }

private:
    engine::Routine execute() override;

    CommandPtr command;
};

/// Runs its command through the executor, and logs a message once if that takes too long in unscaled time.
class TimedWarningCommand final : public Command {
public:
    TimedWarningCommand(engine::SequencePtr work, float warnAfter, std::string message, bool asError);

private:
    engine::Routine execute() override;

    CommandPtr command;
    float warnAfter;
    std::string message;
    bool asError;
};

/// Gives a chain a `Completed` flag, and lets a queue take it.
DecoratorTo<CommandPtr> AsCommand();

/// Starts the work without waiting for it.
DecoratorTo<std::shared_ptr<AsyncCommand>> AsAsync();

/// Puts off the start of everything to its left, in scaled time.
DecoratorTo<CommandPtr> DelayFor(float delay);

DecoratorTo<CommandPtr> WarningAfter(float warnAfter, std::string message, bool asError = false);

/// Activates the spinner once the work has run for more than `after` scaled seconds, and deactivates it at the end.
DecoratorTo<CommandPtr> WithActivatedObject(engine::Ref<engine::SceneObject> spinner, float after = 0);

}  // namespace kvr::commands
