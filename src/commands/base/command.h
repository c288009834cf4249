#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/ref.h"
#include "engine/routines/routine.h"

namespace kvr::commands {

/// A step sequence that can tell when it will take no further step; what `Command` and `IFailable` share.
class Completable : public engine::Sequence {
public:
    bool HasEnded() const override = 0;
    bool Completed() const { return HasEnded(); }
};

/// One piece of long-running work. It is held by `std::shared_ptr`, does nothing until a runner or a wrapper steps
/// it, and runs once. A subclass writes `execute`:
///
///     Routine OpenDoor::execute() {
///         door->Unlock();
///         co_yield Until([this] { return door->IsOpen(); });
///     }
///
/// Whoever steps a command by hand and gives up on it calls `Abandon`, so that the body's locals are destroyed while
/// the subclass's fields still stand.
class Command : public virtual Completable, public engine::Tracked, public std::enable_shared_from_this<Command> {
public:
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    ~Command() override;

    bool Started() const { return started; }
    bool HasEnded() const final { return completed; }

    /// An exception from the step completes the command and leaves this call.
    bool MoveNext() final;
    engine::Yield Current() const final;
    /// Completes the command and frees its body, and does the same for the part that it is stepping.
    void Abandon() final;

    /// The class's name, then what the command is waiting on.
    std::string ToString() const override;
    /// What a queue logs before the first step, when the executor logs executions.
    virtual std::string QueueLogLine() const;

protected:
    Command();

    /// Makes the body, at the first step.
    virtual engine::Routine execute() = 0;
    /// The body is never resumed after this.
    void MarkCompleted() { completed = true; }

    /// Gives a part of this command one step; false when the part has ended.
    ///
    ///     while (advance(part)) co_yield part->Current();
    bool advance(const engine::SequencePtr& part);
    /// That loop as a whole body: `return stepThrough(load() | Then(show()));`
    engine::Routine stepThrough(engine::SequencePtr part);

private:
    std::atomic<bool> started = false;
    std::atomic<bool> completed = false;
    mutable bool errorAlreadyThrown = false;
    engine::SequencePtr runningPart;
    std::optional<engine::Routine> context;
};

using CommandPtr = std::shared_ptr<Command>;

/// The command over a plain step sequence.
class ExecuteEnumerator final : public Command {
public:
    /// Throws `ArgumentNullException` for an absent sequence.
    explicit ExecuteEnumerator(engine::SequencePtr sequence);

    std::string ToString() const override;

private:
    engine::Routine execute() override;

    engine::SequencePtr sequence;
};

/// The sequence itself when it is a command, and otherwise an `ExecuteEnumerator` over it.
[[nodiscard]] CommandPtr AsCommand(engine::SequencePtr sequence);

}  // namespace kvr::commands
