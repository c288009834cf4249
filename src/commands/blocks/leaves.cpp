/*
 * Supplies the small commands that chains are built from. The functions at the end make the
 * classes in the unnamed namespace, whose bodies either finish in their first step or yield a
 * frame at a time and test again. Those classes step no other work; HigherOrder::Repeat, a bare
 * routine, steps what its generator makes.
 */
#include "commands/blocks/leaves.h"

#include <fmt/core.h>

#include "core/types/type_tree.h"
#include "engine/base/exceptions.h"
#include "engine/base/scope_guard.h"
#include "engine/maths/scalar.h"
#include "engine/time/time.h"

namespace kvr::commands {

using namespace engine;

// Descriptions show these classes' names, which are those of the functions that make them.
namespace blocks {
namespace {

class Noop final : public Command {
    Routine execute() override { co_return; }
};

class AtomicAction final : public Command {
public:
    AtomicAction(std::function<void()> action, const std::type_info& callable)
        : action(std::move(action)), callable(callable) {}

    std::string ToString() const override { return "AtomicAction: " + core::GetTypeTree(callable); }

private:
    Routine execute() override {
        action();
        co_return;
    }

    std::function<void()> action;
    // A reference is enough, as type_info objects last until the program ends.
    const std::type_info& callable;
};

// The body leaves status alone, so the outcome is the default one, success.
class Wait final : public FailableCommand {
public:
    explicit Wait(float seconds) : seconds(seconds) {}

    std::string ToString() const override {
        // start is 0 until the first step, so elapsed means nothing before it and the full time is
        // shown.
        return fmt::format("{} : {}", Command::ToString(), Started() ? seconds - elapsed() : seconds);
    }

private:
    Routine execute() override {
        start = Time::Unscaled();
        // Tested before the first yield, so a time of 0 or less costs no frame. Wait(2) begun at
        // 10 ends in the first step at 12 or later.
        while (seconds > elapsed()) {
            Time::WakeAtUnscaled(start + seconds);
            co_yield NextFrame;
        }
    }

    float elapsed() const { return Time::Unscaled() - start; }

    float seconds;
    float start = 0;
};

// Until ends on true, While on false. The condition is asked in the first step, so one already met
// costs no frame.
class ConditionWait final : public Command {
public:
    ConditionWait(std::function<bool()> condition, bool endsOn) : condition(std::move(condition)), endsOn(endsOn) {}

    std::string ToString() const override {
        return (endsOn ? "Until: " : "While: ") + core::GetTypeTree(condition.target_type());
    }

private:
    Routine execute() override {
        while (condition() != endsOn) co_yield NextFrame;
    }

    std::function<bool()> condition;
    bool endsOn;
};

// Only watches: something else must step the awaited command, and abandoning this one does not
// stop it.
class WaitFor final : public Command {
public:
    explicit WaitFor(CommandPtr awaited) : awaited(std::move(awaited)) {}

private:
    Routine execute() override {
        while (!awaited->Completed()) co_yield NextFrame;
    }

    CommandPtr awaited;
};

class InverseLerpOverTime final : public Command {
public:
    InverseLerpOverTime(float durationSecs, std::function<float()> getTime, std::function<void(float)> onTick)
        : durationSecs(durationSecs), getTime(std::move(getTime)), onTick(std::move(onTick)) {}

private:
    Routine execute() override {
        const float start = getTime();
        const float end = start + durationSecs;
        onTick(0);
        for (float now = getTime(); now < end; now = getTime()) {
            co_yield NextFrame;
            onTick(InverseLerp(start, end, now));
        }
    }

    float durationSecs;
    std::function<float()> getTime;
    std::function<void(float)> onTick;
};

}  // namespace
}  // namespace blocks

CommandPtr Noop() {
    return std::make_shared<blocks::Noop>();
}

CommandPtr AtomicAction(std::function<void()> action) {
    // Read before the move, after which the function can no longer be relied on to know its
    // target.
    const std::type_info& callable = action.target_type();
    return AtomicAction(std::move(action), callable);
}

CommandPtr AtomicAction(std::function<void()> action, const std::type_info& callable) {
    return std::make_shared<blocks::AtomicAction>(std::move(action), callable);
}

FailableCommandPtr Wait(float seconds) {
    return std::make_shared<blocks::Wait>(seconds);
}

CommandPtr Until(std::function<bool()> condition) {
    return std::make_shared<blocks::ConditionWait>(std::move(condition), true);
}

CommandPtr While(std::function<bool()> condition) {
    return std::make_shared<blocks::ConditionWait>(std::move(condition), false);
}

CommandPtr WaitFor(CommandPtr awaited) {
    if (!awaited) throw ArgumentNullException("awaited");
    return std::make_shared<blocks::WaitFor>(std::move(awaited));
}

CommandPtr InverseLerpOverTime(float durationSecs, std::function<void(float)> onTick) {
    return InverseLerpOverTime(durationSecs, Time::Now, std::move(onTick));
}

CommandPtr InverseLerpOverTime(float durationSecs, std::function<float()> getTime, std::function<void(float)> onTick) {
    return std::make_shared<blocks::InverseLerpOverTime>(durationSecs, std::move(getTime), std::move(onTick));
}

// Has no end of its own: it stops when it is abandoned, or when the generator or its work throws.
// A command runs once, so each round needs a new one. Work that ends without yielding makes the
// next round start in the same step.
Routine HigherOrder::Repeat(std::function<SequencePtr()> generator) {
    while (true) {
        const CommandPtr command = AsCommand(generator());
        // Also runs when this routine is destroyed at the yield, which frees the body of a command
        // that is half done.
        const ScopeGuard abandon([&] { command->Abandon(); });
        while (command->MoveNext()) co_yield command->Current();
    }
}

}  // namespace kvr::commands
