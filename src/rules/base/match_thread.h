#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/ordered_map.h"
#include "net/json/payload.h"
#include "rules/base/action.h"

namespace kvr::rules {

class PlayerEntity;
class ChainedAction;

/// A choice that a thread waits for, and the answer once it came.
struct ResponseInfo {
    int Counter = 0;
    /// The player asked, when the choice named one.
    std::shared_ptr<rules::PlayerEntity> PlayerEntity;
    /// Absent while the answer is outstanding.
    net::Payload ResponseMessage;
};

/// One named, cooperative action stack of a match. It runs its actions depth first until one waits or none is left;
/// waiting means that `Run` returns, and the next `Run` goes on where it stopped.
///
/// Any thread may run it: a run holds the thread's lock throughout, so a `Run` from another thread waits for it. A
/// `Run` from inside one of its own steps runs what stands above the steps that are running, inside the call: an
/// action that the step ran goes up to its first wait or to its end, and the call then returns to the step. A step
/// sequence that is running is never resumed from inside itself, and a `Clear` there drops it once it returns, with
/// what it yields. When an action that a step ran stops at a wait or a pause, the thread stops too once the step
/// returns, and what the step yielded comes after that action. The pending answers have a lock of their own, so that
/// pollers read them while the thread runs.
class MatchThread {
public:
    MatchThread(std::string name, const MatchPtr& match);

    void PushAction(ActionPtr action);
    /// What a step throws reaches the caller, and the stack keeps its entries.
    void Run();
    /// The lock that a run holds, for callers that act on the thread's state between runs.
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(monitor); }
    /// The lock, not yet taken.
    std::unique_lock<std::recursive_mutex> Lock(std::defer_lock_t) {
        return std::unique_lock(monitor, std::defer_lock);
    }
    /// Empties the stack and the pending answers.
    void Clear();
    bool IsRunning() const { return running; }
    bool IsIdle() const { return executeStack.empty(); }

    bool HasPendingResponses() const;
    bool HasPendingResponse(int selectionCounter) const;
    std::shared_ptr<PlayerEntity> GetPlayerEntityForCounter(int selectionCounter) const;
    /// The counter of the first pending entry for that very player; -1 when none.
    int GetCounterForPlayerEntity(const std::shared_ptr<PlayerEntity>& player) const;
    /// Stores the answer of an outstanding counter; false for one unknown or answered already.
    bool ConsumeCounter(int counter, net::Payload message);
    /// These remove the entry; absent when there is none.
    net::Payload GetLastResponse();
    net::Payload GetResponse(int selectionCounter);

    const std::string Name;

private:
    /// A running action: its steps, or for a chain of listed actions the index of the next one, which the thread
    /// hands out itself as the chain's steps would, without a routine to step.
    struct Entry {
        ActionPtr action;
        std::optional<Steps> steps;
        const ChainedAction* chain = nullptr;
        std::size_t next = 0;
        /// What a step yielded while actions that it ran stand above the entry: it is taken once they are done, in
        /// place of a next step. Null for a pause.
        std::optional<ActionPtr> held;
        /// While one of its steps, or its child's first step, runs: a run inside that step stops below it.
        bool busy = false;
        /// Ended or cleared while it could not leave the stack: it goes when it comes to the top.
        bool ended = false;
    };

    /// The yielded sequence as an action; none when it is another kind of sequence.
    Action* actionIn(const engine::SequencePtr& sequence);
    /// Steps the top of the stack until it is a step that is running, or the thread stops or is empty.
    void loop();
    /// One step of the top entry and what it yields: false when the thread stops.
    bool advance();
    /// Marks the entry as stepped, one step deeper, until the guard it gives is dropped; a step starts unpaused.
    auto beginStep(Entry& entry);
    /// The entry's next step, or what it held back: false once it has ended. A child that it yields is in `child`.
    bool step(Entry& entry, ActionPtr& child);
    /// False when the child pauses the thread. Unless told otherwise, the child's first step runs here, before it
    /// has an entry: most actions end in it.
    bool take(const Action& parent, ActionPtr child, bool firstStepHere);
    /// Whether the thread hands out the action's children itself.
    static bool plainChain(const Action& action);
    /// Runs the child's first step and gives it the entry that it would have had if it goes on, so that the order
    /// of the steps is the same. Only while no step runs, as the entry may go below others.
    bool start(ActionPtr child);
    /// The action that the steps yielded last, taken from them; none when they yielded none.
    ActionPtr handedOver(Steps& steps);
    void await(int counter, std::shared_ptr<PlayerEntity> player, bool alone);

    /// The match owns its threads.
    Match& owner;
    std::recursive_mutex monitor;
    mutable std::mutex responsesLock;
    engine::OrderedMap<int, ResponseInfo> pendingResponses;
    int lastResponse = 0;
    // A deque, so that a push from inside a step moves no running step sequence: entries come and go only at the top
    // while a step runs.
    std::deque<Entry> executeStack;
    std::atomic<bool> running = false;
    /// How many steps are running, one inside another.
    int depth = 0;
    /// Whether the last run inside a step stopped at a wait or a pause, which stops the run around it too.
    bool paused = false;
    /// Counts the clears, so that a step can tell that one happened in it.
    std::size_t clears = 0;

    /// The classes of the sequences yielded last, and whether each is an action.
    struct KnownClass {
        const std::type_info* type = nullptr;
        bool action = false;
    };
    std::array<KnownClass, 8> knownClasses{};
    std::size_t nextKnownClass = 0;
};

}  // namespace kvr::rules
