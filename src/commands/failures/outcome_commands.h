#pragma once

#include <functional>
#include <string>

#include "commands/base/failable.h"

namespace kvr::commands {

/// Turns an exception from its work, or from a sequence that the work yields, into a log entry and the outcome
/// `UNEXPECTED_EXCEPTION`. Otherwise the outcome is the work's own.
class ExceptionHandledCommand final : public FailableCommand {
public:
    explicit ExceptionHandledCommand(engine::SequencePtr command);

    std::string ToString() const override;

private:
    engine::Routine execute() override;

    engine::SequencePtr command;
};

/// Steps its command, then the branch for that command's outcome; its own outcome is that of the branch.
class FailableEither final : public FailableCommand {
public:
    using Branch = std::function<FailablePtr()>;

    FailableEither(FailablePtr command, Branch trueCommand, Branch falseCommand);

    std::string ToString() const override;

private:
    engine::Routine execute() override;

    engine::SequencePtr command;
    Branch trueCommand;
    Branch falseCommand;
};

/// Ends in its first step; it carries a given outcome into a chain.
class FallThroughCommand final : public FailableCommand {
public:
    explicit FallThroughCommand(core::ErrorInfo outcome = {}) { status = std::move(outcome); }

private:
    engine::Routine execute() override { co_return; }
};

/// Gives any work an outcome, which is computed afresh whenever it is read.
class Validator final : public FailableCommand {
public:
    Validator(engine::SequencePtr command, std::function<core::ErrorInfo()> validate)
        : command(std::move(command)), validate(std::move(validate)) {}

    core::ErrorInfo Status() const override { return validate(); }

private:
    engine::Routine execute() override { return stepThrough(command); }

    engine::SequencePtr command;
    std::function<core::ErrorInfo()> validate;
};

}  // namespace kvr::commands
