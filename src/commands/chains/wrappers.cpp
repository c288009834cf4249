/*
 * Wraps work in commands that change when it starts or what happens around it. `DelayFor` and
 * `WithActivatedObject` step the work inside their own routine, while `AsyncCommand` and
 * `TimedWarningCommand` hand it to the executor and at most watch its `Completed` flag. The
 * warning is timed in unscaled time, the other two in scaled time.
 */
#include "commands/chains/wrappers.h"

#include "commands/runners/command_util.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace kvr::commands {

using namespace engine;

// Descriptions show these classes' names, which are those of the decorators that make them.
namespace blocks {
namespace {

class DelayFor final : public Command {
public:
    DelayFor(SequencePtr delayed, float delayedFor) : delayed(std::move(delayed)), delayedFor(delayedFor) {}

private:
    Routine execute() override {
        // Measured from this command's first step, not from the building of the chain: started at
        // 10 with a delay of 2, the work begins in the first step at 12 or later.
        const float end = Time::Now() + delayedFor;
        while (Time::Now() < end) {
            Time::WakeAt(end);
            co_yield NextFrame;
        }
        while (advance(delayed)) co_yield delayed->Current();
    }

    SequencePtr delayed;
    float delayedFor;
};

class WithActivatedObject final : public Command {
public:
    WithActivatedObject(SequencePtr command, Ref<SceneObject> spinner, float after)
        : command(std::move(command)), spinner(std::move(spinner)), after(after) {}

private:
    Routine execute() override {
        const float start = Time::Now();
        // The work is stepped before the clock is checked, so work that ends in its first step
        // never shows the spinner.
        while (advance(command)) {
            // The comparison is strict, so with `after` at 0 the clock must still have moved since
            // the start. A spinner that something else switches off is activated again in the next
            // step.
            if (Time::Now() - start > after && !spinner->ActiveSelf()) spinner->SetActive(true);
            if (!spinner->ActiveSelf()) Time::WakeAt(start + after);
            co_yield command->Current();
        }
        // Also turns off a spinner that was already active before the work began.
        spinner->SetActive(false);
    }

    SequencePtr command;
    Ref<SceneObject> spinner;
    float after;
};

}  // namespace
}  // namespace blocks

Routine AsyncCommand::execute() {
    CommandUtil::Execute(command);
    co_return;
}

TimedWarningCommand::TimedWarningCommand(SequencePtr work, float warnAfter, std::string message, bool asError)
    : command(AsCommand(std::move(work))), warnAfter(warnAfter), message(std::move(message)), asError(asError) {}

Routine TimedWarningCommand::execute() {
    CommandUtil::Execute(command);
    const float end = Time::Unscaled() + warnAfter;
    bool warned = false;
    while (!command->Completed()) {
        // The warning does not stop the work, and work that completes before a step sees the
        // deadline is not warned about.
        if (!warned && Time::Unscaled() >= end) {
            warned = true;
            asError ? Log::Error(message) : Log::Warning(message);
        }
        co_yield NextFrame;
    }
}

DecoratorTo<CommandPtr> AsCommand() {
    return {[](SequencePtr work) { return AsCommand(std::move(work)); }};
}

DecoratorTo<std::shared_ptr<AsyncCommand>> AsAsync() {
    // The concrete type is kept so that the caller can ask `AsyncCompleted` later.
    return {[](SequencePtr work) { return std::make_shared<AsyncCommand>(std::move(work)); }};
}

DecoratorTo<CommandPtr> DelayFor(float delay) {
    // The negated test also catches NaN, which like zero or a negative delay means no delay; the
    // work still becomes a command.
    if (!(delay > 0)) return AsCommand();
    return {[=](SequencePtr work) { return std::make_shared<blocks::DelayFor>(std::move(work), delay); }};
}

DecoratorTo<CommandPtr> WarningAfter(float warnAfter, std::string message, bool asError) {
    return {[=](SequencePtr work) {
        return std::make_shared<TimedWarningCommand>(std::move(work), warnAfter, message, asError);
    }};
}

DecoratorTo<CommandPtr> WithActivatedObject(Ref<SceneObject> spinner, float after) {
    return {[=](SequencePtr work) {
        return std::make_shared<blocks::WithActivatedObject>(std::move(work), spinner, after);
    }};
}

}  // namespace kvr::commands
