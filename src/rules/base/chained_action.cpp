/*
 * Runs actions in order by yielding them one at a time, from a fixed list, from a function that
 * makes a sequence for each run, or from a sequence that can be drawn once. Each child gets the
 * chain's context before it is yielded, and the next is fetched only when the chain is resumed.
 * Undo collects the whole list first and walks it backwards. The AsAction overloads build such
 * chains, and AnonymousAction uses them to bring what its function returns into one form.
 */
#include "rules/base/chained_action.h"

namespace kvr::rules {

// Null both for a value that is no sequence and for a sequence that is no action; present turns
// that null into an exception when the entry is reached.
ActionPtr ActionIn(const engine::Yield& yielded) {
    const engine::SequencePtr* sequence = yielded.TryAs<engine::SequencePtr>();
    return sequence ? std::dynamic_pointer_cast<Action>(*sequence) : nullptr;
}

namespace {

ActionPtr present(ActionPtr child, const ChainedAction& chain, std::size_t index) {
    if (!child) {
        throw engine::ArgumentNullException(
            "action", "The entry " + std::to_string(index) + " of " + chain.ToString() + " is no action");
    }
    return child;
}

}  // namespace

ChainedAction::ChainedAction(const MatchPtr& match, ActionList actions) : Action(match), listed(std::move(actions)) {}

ChainedAction::ChainedAction(const MatchPtr& match, std::function<engine::SequencePtr()> actions)
    : Action(match), generated(std::move(actions)) {}

ChainedAction::ChainedAction(const MatchPtr& match, engine::SequencePtr actions)
    : Action(match), drawn(std::make_shared<Drawn>(Drawn{std::move(actions), {}})) {}

bool ChainedAction::Drawn::DrawNext() {
    if (source && source->MoveNext()) {
        // Even a null entry is kept, so positions match the source and the error names the right
        // index.
        actions.push_back(ActionIn(source->Current()));
        return true;
    }
    // Dropping the finished source makes every later call return false without advancing it again.
    source = nullptr;
    return false;
}

const ActionList& ChainedAction::Drawn::All() {
    bool more = true;
    while (more) more = DrawNext();
    return actions;
}

Steps ChainedAction::execute() {
    if (drawn) {
        const std::shared_ptr<Drawn> kept = drawn;
        // The check comes before the flag is set, or the first run would refuse itself.
        CheckCanRun();
        kept->ran = true;
        // Actions already kept are used first, and a new one is drawn only past their end: with
        // none kept, index 0 draws the first, and index 1 draws the second once the chain is
        // resumed.
        for (std::size_t index = 0; index < kept->actions.size() || kept->DrawNext(); ++index) {
            ActionPtr child = present(kept->actions[index], *this, index);
            child->WithContext(context);
            co_yield std::move(child);
        }
        co_return;
    }
    if (!generated) {
        // The match thread hands out a plain chain's children itself, as these steps do.
        for (std::size_t index = 0; index < listed.size(); ++index) co_yield ListedAt(index);
        co_return;
    }
    const engine::SequencePtr actions = generated();
    for (std::size_t index = 0; actions && actions->MoveNext(); ++index) {
        ActionPtr child = present(ActionIn(actions->Current()), *this, index);
        child->WithContext(context);
        co_yield std::move(child);
    }
}

void ChainedAction::CheckCanRun() const {
    if (drawn && drawn->ran) {
        throw engine::InvalidOperationException(
            "A sequence that can be drawn once was run again; chain the function that makes it instead.");
    }
}

ActionPtr ChainedAction::ListedAt(std::size_t index) const {
    ActionPtr child = present(listed.at(index), *this, index);
    // A share of this context, made the child's own only if it asks.
    GiveContext(*child);
    return child;
}

Steps ChainedAction::undo(ContextPtr undoContext) {
    ActionList all = listed;
    if (generated) {
        const engine::SequencePtr actions = generated();
        while (actions && actions->MoveNext()) all.push_back(ActionIn(actions->Current()));
    }
    if (drawn) all = drawn->All();
    // Counts down without letting the unsigned index wrap: three actions give 2, 1, 0, and an
    // empty list gives nothing.
    for (std::size_t index = all.size(); index-- > 0;) co_yield present(all[index], *this, index)->Undo(undoContext);
}

namespace ActionDecorators {

ActionPtr AsAction(engine::SequencePtr sequence, const MatchPtr& match) {
    if (!sequence) throw engine::ArgumentNullException("Trying to cast null to Action");
    if (auto action = std::dynamic_pointer_cast<Action>(sequence)) return action;
    return MakeAction<ChainedAction>(match, std::move(sequence));
}

ActionPtr AsAction(std::function<engine::SequencePtr()> makeSequence, const MatchPtr& match) {
    if (!makeSequence) throw engine::ArgumentNullException("Trying to cast null to Action");
    return MakeAction<ChainedAction>(match, std::move(makeSequence));
}

ActionPtr AsAction(std::vector<ActionPtr> actions, const MatchPtr& match) {
    return MakeAction<ChainedAction>(match, std::move(actions));
}

ActionPtr AsAction(Steps steps, const MatchPtr& match) {
    return AsAction(engine::SequencePtr(std::move(steps)), match);
}

}  // namespace ActionDecorators

Steps NoopAction::execute() {
    // The co_return makes this a coroutine, whose steps end at once.
    co_return;
}

Steps AnonymousAction::execute() {
    const ActionPtr inner = ActionDecorators::AsAction(action(context), Match());
    // The inner action is stepped here rather than by the thread, so it takes this one's context itself.
    inner->InheritContext(context);
    // The local inner keeps the action alive while its steps are drawn.
    Steps steps = inner->execute();
    while (steps.MoveNext()) co_yield steps.Current();
}

}  // namespace kvr::rules
