#include "commands/failures/interruption.h"

#include "commands/runners/command_util.h"
#include "engine/time/time.h"

namespace kvr::commands {

using namespace engine;

InterruptableCommand::~InterruptableCommand() {
    // Interrupted work was left in mid-body, which has to go before the commands that it belongs to.
    if (interrupted) Abandon();
}

void InterruptableCommand::Interrupt() {
    if (Completed()) return;
    interrupted = true;
    MarkCompleted();
    // A yielded sequence still runs out, and nothing will rethrow its exception now: its guard has to log it.
    // What the work throws in a step under way still leaves that step.
    if (guard) guard->LogErrors();
    if (auto* receiver = dynamic_cast<IReceivesInterrupt*>(work.get())) receiver->Interrupted();
}

core::ErrorInfo InterruptableCommand::Status() const {
    if (interrupted) return core::ErrorInfo(core::CoreErrors::GENERIC_INTERRUPTION);
    if (error) return core::ErrorInfo(error);
    // Work whose runner gave up on it, so that it will never end, was stopped as surely as by `Interrupt`.
    if (Completed() && !workEnded) return core::ErrorInfo(core::CoreErrors::GENERIC_INTERRUPTION);
    return StatusOf(work);
}

std::string InterruptableCommand::ToString() const {
    return work ? "[Interruptable] " + work->ToString() : Command::ToString();
}

Routine InterruptableCommand::execute() {
    // The wrappers that read the outcome run this command as a routine of their own, where an exception reaches no
    // one but the log; so the work's exception, or that of a sequence it yields, is kept as the outcome too.
    guard = std::make_shared<GuardedSequence>(work, false);
    while (advance(guard)) co_yield guard->Current();
    error = guard->Error();
    if (error) std::rethrow_exception(error);
    workEnded = true;
}

Routine InterruptingCow::execute() {
    CommandUtil::Execute(toInterrupt);
    const float end = Time::Unscaled() + interruptAfter;
    while (!toInterrupt->Completed() && !(Time::Unscaled() >= end)) {
        Time::WakeAtUnscaled(end);
        co_yield NextFrame;
    }
    toInterrupt->Interrupt();
}

Routine InterruptCommandOnAction::execute() {
    interruptable = work | WithInterrupt();
    CommandUtil::Execute(interruptable);
    while (!interruptable->Completed()) {
        co_yield NextFrame;
        if (shouldInterrupt()) interruptable->Interrupt();
    }
}

DecoratorTo<std::shared_ptr<InterruptableCommand>> WithInterrupt() {
    return {[](SequencePtr work) { return std::make_shared<InterruptableCommand>(std::move(work)); }};
}

FailableCommandPtr InterruptAfterWrap::operator()(std::shared_ptr<InterruptableCommand> toInterrupt) const {
    return std::make_shared<InterruptingCow>(std::move(toInterrupt), interruptAfter);
}

FailableCommandPtr InterruptAfterWrap::operator()(SequencePtr toInterrupt) const {
    return (*this)(std::move(toInterrupt) | WithInterrupt());
}

Decorator<InterruptAfterWrap> InterruptAfter(float interruptAfter) {
    return {{interruptAfter}};
}

DecoratorTo<FailableCommandPtr> WithInterruptOnAction(std::function<bool()> shouldInterrupt) {
    return {
        [=](SequencePtr work) { return std::make_shared<InterruptCommandOnAction>(std::move(work), shouldInterrupt); }};
}

}  // namespace kvr::commands
