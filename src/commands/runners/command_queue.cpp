/*
 * Feeds commands to one endless routine, `drain`, which steps the current command until it yields,
 * passes the yield to the engine and takes the next command when one ends. On an idle queue
 * `Enqueue` takes the first step itself, and `isCachedYield` tells `drain` that its yield is still
 * to be passed on. `isStepping` makes work that is enqueued from inside a command's step wait its
 * turn.
 */
#include "commands/runners/command_queue.h"

#include <algorithm>
#include <utility>

#include "commands/base/guarded_sequence.h"
#include "commands/runners/command_executor.h"
#include "core/services/finder.h"
#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "engine/base/scope_guard.h"

namespace kvr::commands {

using namespace engine;

void CommandQueue::Describe(Type<CommandQueue>& type) {
    type.Base<Component>().Named("kvr.core.commands.CommandQueue");
}

void CommandQueue::OnCreate() {
    executor = core::Finder::TryFind<CommandExecutor>();
    awake();
}

void CommandQueue::OnStart() {
    StartRoutine(drain());
}

bool CommandQueue::Active() const {
    return isStepping || !queue.empty() || isCurrentRunning();
}

void CommandQueue::Enqueue(CommandPtr command) {
    if (!command) throw ArgumentNullException("command");
    if (Active()) {
        queue.push_back(std::move(command));
        return;
    }
    CommandPtr previous = std::exchange(current, std::move(command));
    isCachedYield = false;
    // Set up before the step so that it also covers a throw: a command that throws or ends in its
    // first step leaves `current` as it was.
    const ScopeGuard restoreUnlessRunning([&] {
        if (!isCachedYield) current = std::move(previous);
    });
    isCachedYield = stepCurrent();
}

bool CommandQueue::Contains(const CommandPtr& command) const {
    if (command == current && isCurrentRunning()) return true;
    return std::ranges::find(queue, command) != queue.end();
}

Routine CommandQueue::drain() {
    const ScopeGuard abandonCurrent([this] {
        if (const CommandPtr command = current) command->Abandon();
    });
    start();
    while (true) {
        if (!stepUntilYield()) {
            co_yield NextFrame;
            continue;
        }
        const CommandPtr command = current;
        Yield yield = command->Current();
        // The engine runs a yielded sequence outside the `Log::Guard` of `stepUntilYield`, so its
        // failure is read from this guard once the engine resumes the loop.
        const auto guard = GuardedSequence::Protect(yield);
        co_yield yield;
        if (guard && guard->Error()) command->Abandon();
    }
}

bool CommandQueue::stepUntilYield() {
    // `Enqueue` has already taken this step; stepping again here would skip its yield.
    if (std::exchange(isCachedYield, false) && isCurrentRunning()) return true;
    while (true) {
        bool yielded = false;
        // A throw leaves `yielded` false, just as an end does, so the loop goes on to the next
        // command in the same frame.
        if (isCurrentRunning()) Log::Guard([&] { yielded = stepCurrent(); });
        if (yielded) return true;
        if (queue.empty() || getIsDequeuePaused()) {
            current = nullptr;
            return false;
        }
        current = std::move(queue.front());
        queue.pop_front();
    }
}

bool CommandQueue::stepCurrent() {
    if (!current->Started() && executor && executor->LogExecutions) Log::Info(current->QueueLogLine());
    isStepping = true;
    const ScopeGuard endStep([this] { isStepping = false; });
    return current->MoveNext();
}

}  // namespace kvr::commands
