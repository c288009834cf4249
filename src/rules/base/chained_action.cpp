#include "rules/base/chained_action.h"

#include <ranges>

namespace kvr::rules {

ActionPtr ActionIn(const engine::Yield& yielded) {
    const engine::SequencePtr* sequence = yielded.TryAs<engine::SequencePtr>();
    return sequence ? std::dynamic_pointer_cast<Action>(*sequence) : nullptr;
}

ChainedAction::ChainedAction(const MatchPtr& match, ActionList actions) : Action(match), listed(std::move(actions)) {}

ChainedAction::ChainedAction(const MatchPtr& match, std::function<engine::SequencePtr()> actions)
    : Action(match), generated(std::move(actions)) {}

ChainedAction::ChainedAction(const MatchPtr& match, engine::SequencePtr actions)
    : Action(match), drawn(std::make_shared<Drawn>(Drawn{std::move(actions), {}})) {}

bool ChainedAction::Drawn::DrawNext() {
    while (source && source->MoveNext()) {
        if (ActionPtr child = ActionIn(source->Current())) {
            actions.push_back(std::move(child));
            return true;
        }
    }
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
        if (kept->ran) {
            throw engine::InvalidOperationException(
                "A sequence that can be drawn once was run again; chain the function that makes it instead.");
        }
        kept->ran = true;
        for (std::size_t index = 0; index < kept->actions.size() || kept->DrawNext(); ++index) {
            ActionPtr child = kept->actions[index];
            child->WithContext(context);
            co_yield std::move(child);
        }
        co_return;
    }
    if (!generated) {
        // The match thread hands out a plain chain's children itself, as these steps do.
        for (std::size_t index = 0; index < listed.size(); ++index) {
            ActionPtr child = listed[index];
            // A share of this context, made the child's own only if it asks.
            if (child) GiveContext(*child);
            co_yield std::move(child);
        }
        co_return;
    }
    const engine::SequencePtr actions = generated();
    while (actions && actions->MoveNext()) {
        ActionPtr child = ActionIn(actions->Current());
        if (!child) continue;
        child->WithContext(context);
        co_yield std::move(child);
    }
}

Steps ChainedAction::undo(ContextPtr undoContext) {
    ActionList all = listed;
    if (generated) {
        const engine::SequencePtr actions = generated();
        while (actions && actions->MoveNext()) {
            if (ActionPtr child = ActionIn(actions->Current())) all.push_back(std::move(child));
        }
    }
    if (drawn) all = drawn->All();
    for (const ActionPtr& child : std::views::reverse(all)) co_yield child->Undo(undoContext);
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
    co_return;
}

Steps AnonymousAction::execute() {
    const ActionPtr inner = ActionDecorators::AsAction(action(context), Match());
    // The inner action is stepped here rather than by the thread, so it takes this one's context itself.
    inner->InheritContext(context);
    Steps steps = inner->execute();
    while (steps.MoveNext()) co_yield steps.Current();
}

}  // namespace kvr::rules
