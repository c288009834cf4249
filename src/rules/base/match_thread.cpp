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
            enter(Entry{std::move(action), std::nullopt, &chain});
            return;
        }
    }
    Steps steps = action->execute();
    enter(Entry{std::move(action), std::move(steps)});
}

void MatchThread::enter(Entry entry) {
    if (inStep) {
        pushedInStep.push_back(std::move(entry));
    } else {
        executeStack.push_back(std::move(entry));
    }
}

void MatchThread::endStep() {
    inStep = false;
    dropClearedEntries();
    // The first action that the step pushed goes on top, so that they run in the order in which the step ran them.
    for (auto pushed = pushedInStep.rbegin(); pushed != pushedInStep.rend(); ++pushed) {
        executeStack.push_back(std::move(*pushed));
    }
    pushedInStep.clear();
}

void MatchThread::Run() {
    const std::scoped_lock lock(monitor);
    // Inside one of its own steps the loop is running already: it takes what the step pushed once the step returns.
    if (running) return;
    running = true;
    const engine::ScopeGuard stopped([this] {
        running = false;
        clearedBelow = 0;
    });
    loop();
}

void MatchThread::loop() {
    while (!executeStack.empty() && !owner.MatchDisposed) {
        const std::size_t index = executeStack.size() - 1;
        // The entry holds the action until the step has returned, and a cleared entry goes only after that, so a
        // plain pointer tells whether the entry is still the same one.
        const Action* const parent = executeStack[index].action.get();
        bool more = false;
        ActionPtr child;
        {
            // Whatever a step throws leaves the loop, but a clear that it asked for and the actions that it pushed
            // still hold.
            const engine::ScopeGuard ended([this] { endStep(); });
            inStep = true;
            more = step(executeStack[index], child);
        }
        if (index >= executeStack.size() || executeStack[index].action.get() != parent) continue;
        if (!more) {
            if (index + 1 == executeStack.size()) {
                executeStack.pop_back();
            } else {
                executeStack.erase(executeStack.begin() + static_cast<std::ptrdiff_t>(index));
            }
            continue;
        }
        if (holdBack(index, child)) continue;
        if (!take(*parent, std::move(child), true)) return;
    }
}

bool MatchThread::holdBack(std::size_t index, ActionPtr& child) {
    if (index + 1 == executeStack.size()) return false;
    executeStack[index].held = std::move(child);
    return true;
}

void MatchThread::dropClearedEntries() {
    if (clearedBelow == 0) return;
    executeStack.erase(executeStack.begin(), executeStack.begin() + static_cast<std::ptrdiff_t>(clearedBelow));
    clearedBelow = 0;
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
    // Where its entry would be now; what its step pushes goes above it.
    const std::size_t place = executeStack.size();
    const std::size_t clearsBefore = clears;
    bool more = false;
    ActionPtr yielded;
    {
        const engine::ScopeGuard ended([this] { endStep(); });
        inStep = true;
        more = steps.MoveNext();
        if (more) yielded = handedOver(steps);
    }
    // An action that ended in its first step needs no entry, and one that a clear in it dropped has none.
    if (!more || clears != clearsBefore) return true;
    Action& started = *child;
    if (place == executeStack.size()) {
        executeStack.emplace_back(std::move(child), std::move(steps));
    } else {
        executeStack.emplace(executeStack.begin() + static_cast<std::ptrdiff_t>(place), std::move(child),
                             std::move(steps));
    }
    if (holdBack(place, yielded)) return true;
    return take(started, std::move(yielded), false);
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
    if (running) {
        clearedBelow = executeStack.size();
        // They have not started, so they go at once.
        pushedInStep.clear();
    } else {
        executeStack.clear();
    }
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
