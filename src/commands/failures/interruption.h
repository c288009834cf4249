#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "commands/base/decorator.h"
#include "commands/base/failable.h"
#include "commands/base/guarded_sequence.h"

namespace kvr::commands {

/// A command that can be stopped from outside.
class IInterruptable {
public:
    virtual ~IInterruptable() = default;
    virtual void Interrupt() = 0;
    virtual bool Interrupted() const = 0;
};

/// A sequence that wants to hear that the command wrapping it was interrupted. It is not stepped again.
class IReceivesInterrupt {
public:
    virtual ~IReceivesInterrupt() = default;
    virtual void Interrupted() = 0;
};

/// Steps its work until that ends or `Interrupt` is called. The outcome is `GENERIC_INTERRUPTION` when it was
/// interrupted or dropped before the work ended, otherwise `UNEXPECTED_EXCEPTION` when the work (or a sequence that it
/// yields) threw, and otherwise the work's own. The exception still leaves the step, for the runner to log, also in a
/// step that interrupted the command; one that a yielded sequence throws after an interruption is logged where it is
/// caught, since nothing steps this command any more.
class InterruptableCommand final : public FailableCommand, public IInterruptable {
public:
    explicit InterruptableCommand(engine::SequencePtr work) : work(std::move(work)) {}
    ~InterruptableCommand() override;

    /// Completes the command at once, though its runner first lets the last yielded wait run out.
    /// Does nothing once it is completed.
    void Interrupt() override;
    bool Interrupted() const override { return interrupted; }
    core::ErrorInfo Status() const override;
    std::string ToString() const override;

private:
    engine::Routine execute() override;

    engine::SequencePtr work;
    std::shared_ptr<GuardedSequence> guard;
    bool interrupted = false;
    bool workEnded = false;
    std::exception_ptr error;
};

/// Runs a command through the executor, and interrupts it after some unscaled seconds.
class InterruptingCow final : public FailableCommand {
public:
    InterruptingCow(std::shared_ptr<InterruptableCommand> toInterrupt, float interruptAfter)
        : toInterrupt(std::move(toInterrupt)), interruptAfter(interruptAfter) {}

    core::ErrorInfo Status() const override { return StatusOf(toInterrupt); }

private:
    engine::Routine execute() override;

    std::shared_ptr<InterruptableCommand> toInterrupt;
    float interruptAfter;
};

/// Runs work through the executor, and interrupts it when a predicate, asked from the second step on, holds.
class InterruptCommandOnAction final : public FailableCommand {
public:
    InterruptCommandOnAction(engine::SequencePtr work, std::function<bool()> shouldInterrupt)
        : work(std::move(work)), shouldInterrupt(std::move(shouldInterrupt)) {}

    core::ErrorInfo Status() const override { return StatusOf(interruptable); }

private:
    engine::Routine execute() override;

    engine::SequencePtr work;
    std::function<bool()> shouldInterrupt;
    std::shared_ptr<InterruptableCommand> interruptable;
};

DecoratorTo<std::shared_ptr<InterruptableCommand>> WithInterrupt();

/// The wrapping of `InterruptAfter`, chosen by what the work is declared as: an `InterruptableCommand` is watched
/// itself, and any other work gets an `InterruptableCommand` of its own, even one that is interruptable underneath.
struct InterruptAfterWrap {
    FailableCommandPtr operator()(std::shared_ptr<InterruptableCommand> toInterrupt) const;
    FailableCommandPtr operator()(engine::SequencePtr toInterrupt) const;

    float interruptAfter;
};

/// Under these two the work runs as a routine of its own: an exception from it is logged there, and the outcome is
/// `UNEXPECTED_EXCEPTION`.
Decorator<InterruptAfterWrap> InterruptAfter(float interruptAfter);
DecoratorTo<FailableCommandPtr> WithInterruptOnAction(std::function<bool()> shouldInterrupt);

}  // namespace kvr::commands
