#include "rules/base/match_thread.h"

#include "engine/base/scope_guard.h"
#include "engine/routines/main_thread.h"
#include "rules/base/chained_action.h"
#include "rules/base/match.h"
#include "rules/base/wait_markers.h"

namespace kvr::rules {

MatchThread::MatchThread(std::string name, const MatchPtr& match) : Name(std::move(name)), owner(*match) {}

void MatchThread::PushAction(ActionPtr action) {
    if (!action) throw engine::ArgumentNullException("action");
    const std::scoped_lock lock(monitor);
    // A plain chain of listed actions does nothing between its children but give each its context, so the thread
    // does that itself; any other action, a class derived from a chain too, runs its own steps. The class is told
    // by the address of its description, as comparing descriptions may compare their names: a copy of it elsewhere
    // only means that the chain runs its steps.
    const Action& pushed = *action;
    if (&typeid(pushed) == &typeid(ChainedAction)) {
        const auto& chain = static_cast<const ChainedAction&>(pushed);
        if (chain.Listed()) {
            executeStack.push_back(Entry{std::move(action), std::nullopt, &chain});
            return;
        }
    }
    Steps steps = action->execute();
    executeStack.push_back(Entry{std::move(action), std::move(steps)});
}

void MatchThread::Run() {
    const std::scoped_lock lock(monitor);
    if (running) {
        // Inside one of its own steps, what that step ran goes on here. Between the steps of a run, the loop that
        // is running comes to it itself.
        if (depth > 0) loop();
        return;
    }
    running = true;
    const engine::ScopeGuard stopped([this] {
        running = false;
        // No step runs now, so the entries that a clear or an end left below others may go.
        std::erase_if(executeStack, [](const Entry& entry) { return entry.ended; });
    });
    loop();
}

void MatchThread::loop() {
    while (!owner.MatchDisposed) {
        // Above a step that is running, a run inside that step ends and the step goes on.
        if (executeStack.empty() || executeStack.back().busy) {
            paused = false;
            return;
        }
        if (executeStack.back().ended) {
            executeStack.pop_back();
            continue;
        }
        if (!advance()) {
            paused = true;
            return;
        }
    }
}

auto MatchThread::beginStep(Entry& entry) {
    entry.busy = true;
    ++depth;
    paused = false;
    return engine::ScopeGuard([this, &entry] {
        entry.busy = false;
        --depth;
    });
}

bool MatchThread::advance() {
    const std::size_t index = executeStack.size() - 1;
    bool more = false;
    ActionPtr child;
    {
        // Whatever a step throws leaves the loop, and the entry stays as it is. While the step runs, entries come and
        // go above it only, so the entry stays where it is.
        Entry& stepping = executeStack[index];
        const auto ended = beginStep(stepping);
        more = step(stepping, child);
    }
    Entry& entry = executeStack[index];
    // What the step ran and left waiting stands above it, and comes first.
    const bool above = index + 1 != executeStack.size();
    // A step of a cleared thread yields nothing more.
    if (entry.ended || !more) {
        if (above) {
            entry.ended = true;
        } else {
            executeStack.pop_back();
        }
        return !(above && paused);
    }
    if (above) {
        entry.held = std::move(child);
        return !paused;
    }
    return take(*entry.action, std::move(child), depth == 0);
}

bool MatchThread::step(Entry& entry, ActionPtr& child) {
    if (entry.held) {
        child = std::move(*entry.held);
        entry.held.reset();
        return true;
    }
    if (!entry.chain) {
        if (!entry.steps->MoveNext()) return false;
        child = handedOver(*entry.steps);
        return true;
    }
    const ActionList& listed = *entry.chain->Listed();
    if (entry.next >= listed.size()) return false;
    // As a chain's steps end with what they throw, so does the entry.
    const std::size_t index = entry.next;
    entry.next = listed.size();
    child = entry.chain->ListedAt(index);
    entry.next = index + 1;
    return true;
}

Action* MatchThread::actionIn(const engine::SequencePtr& sequence) {
    if (!sequence) return nullptr;
    // Whether a class is an action never changes, and asking the type system costs more than the rest of a step.
    const engine::Sequence& yielded = *sequence;
    const std::type_info* type = &typeid(yielded);
    for (const KnownClass& known : knownClasses) {
        if (known.type == type) return known.action ? static_cast<Action*>(sequence.get()) : nullptr;
    }
    Action* action = dynamic_cast<Action*>(sequence.get());
    knownClasses[nextKnownClass] = {type, action != nullptr};
    nextKnownClass = (nextKnownClass + 1) % knownClasses.size();
    return action;
}

bool MatchThread::take(const Action& parent, ActionPtr child, bool firstStepHere) {
    if (!child) return false;
    switch (child->MarkerKind()) {
        case Action::Marker::WaitForOne: {
            const auto& wait = static_cast<const WaitForResponseAction&>(*child);
            await(wait.Counter, wait.PlayerEntity, true);
            return false;
        }
        case Action::Marker::AddParallel: {
            const auto& parallel = static_cast<const ParallelResponseAction&>(*child);
            await(parallel.Counter, parallel.PlayerEntity, false);
            break;
        }
        case Action::Marker::Pause:
            return false;
        case Action::Marker::None:
            break;
    }
    // A child that has a context keeps it; one that has none shares its parent's until it asks.
    child->InheritContextOf(parent);
    // A step that disposed the match leaves the child for a run that will not come, as an entry.
    if (!firstStepHere || owner.MatchDisposed || plainChain(*child)) {
        PushAction(std::move(child));
        return true;
    }
    return start(std::move(child));
}

bool MatchThread::plainChain(const Action& action) {
    if (&typeid(action) != &typeid(ChainedAction)) return false;
    return static_cast<const ChainedAction&>(action).Listed() != nullptr;
}

bool MatchThread::start(ActionPtr child) {
    Steps steps = child->execute();
    // Where its entry would be now; what its step runs goes above it.
    const std::size_t place = executeStack.size();
    const std::size_t clearsBefore = clears;
    bool more = false;
    ActionPtr yielded;
    {
        // The parent, on top, is not stepped while its child's first step runs.
        const auto ended = beginStep(executeStack.back());
        more = steps.MoveNext();
        if (more) yielded = handedOver(steps);
    }
    const bool above = place != executeStack.size();
    // An action that ended in its first step needs no entry, and one that a clear in it dropped has none.
    if (!more || clears != clearsBefore) return !(above && paused);
    Action& started = *child;
    if (!above) {
        executeStack.emplace_back(std::move(child), std::move(steps));
        return take(started, std::move(yielded), false);
    }
    // No step runs now, so the entry may go below what the first step ran, which comes first.
    const auto entry = executeStack.emplace(executeStack.begin() + static_cast<std::ptrdiff_t>(place), std::move(child),
                                            std::move(steps));
    entry->held = std::move(yielded);
    return !paused;
}

ActionPtr MatchThread::handedOver(Steps& steps) {
    const engine::SequencePtr* sequence = steps.Yielded().TryAs<engine::SequencePtr>();
    if (!sequence || !actionIn(*sequence)) return nullptr;
    // The caller owns the child from here on, so the step's own hold on it is handed over rather than shared: only
    // this thread reads what its entries' steps yielded, and the step gives its next yield in its place.
    auto& held = const_cast<engine::SequencePtr&>(*sequence);
    return std::static_pointer_cast<Action>(std::move(held));
}

void MatchThread::await(int counter, std::shared_ptr<PlayerEntity> player, bool alone) {
    const std::scoped_lock lock(responsesLock);
    if (alone) pendingResponses.clear();
    pendingResponses.insert_or_assign(counter, {counter, std::move(player), {}});
}

void MatchThread::Clear() {
    const std::scoped_lock lock(monitor);
    ++clears;
    {
        const std::scoped_lock answers(responsesLock);
        pendingResponses.clear();
    }
    if (!running) return executeStack.clear();
    // A step sequence that is running cannot go while it runs, and none below it may move: each entry goes when it
    // comes to the top, and those left at the end of the run go then.
    for (Entry& entry : executeStack) entry.ended = true;
}

bool MatchThread::HasPendingResponses() const {
    const std::scoped_lock lock(responsesLock);
    return std::ranges::any_of(pendingResponses, [](const auto& entry) { return !entry.second.ResponseMessage; });
}

bool MatchThread::HasPendingResponse(int selectionCounter) const {
    const std::scoped_lock lock(responsesLock);
    const ResponseInfo* info = pendingResponses.TryGet(selectionCounter);
    return info && !info->ResponseMessage;
}

std::shared_ptr<PlayerEntity> MatchThread::GetPlayerEntityForCounter(int selectionCounter) const {
    const std::scoped_lock lock(responsesLock);
    const ResponseInfo* info = pendingResponses.TryGet(selectionCounter);
    return info ? info->PlayerEntity : nullptr;
}

int MatchThread::GetCounterForPlayerEntity(const std::shared_ptr<PlayerEntity>& player) const {
    const std::scoped_lock lock(responsesLock);
    for (const auto& [counter, info] : pendingResponses) {
        if (info.PlayerEntity == player) return counter;
    }
    return -1;
}

bool MatchThread::ConsumeCounter(int counter, net::Payload message) {
    const std::scoped_lock lock(responsesLock);
    ResponseInfo* info = pendingResponses.TryGet(counter);
    if (!info || info->ResponseMessage) return false;
    info->ResponseMessage = std::move(message);
    lastResponse = counter;
    return true;
}

net::Payload MatchThread::GetLastResponse() {
    int counter = 0;
    {
        const std::scoped_lock lock(responsesLock);
        counter = lastResponse;
    }
    return GetResponse(counter);
}

net::Payload MatchThread::GetResponse(int selectionCounter) {
    const std::scoped_lock lock(responsesLock);
    ResponseInfo* info = pendingResponses.TryGet(selectionCounter);
    if (!info) return {};
    net::Payload answer = std::move(info->ResponseMessage);
    pendingResponses.erase(selectionCounter);
    return answer;
}

}  // namespace kvr::rules
