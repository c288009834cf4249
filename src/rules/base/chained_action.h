#pragma once

#include <concepts>
#include <functional>
#include <vector>

#include "rules/base/action.h"

namespace kvr::rules {

using ActionList = std::vector<ActionPtr>;

/// Runs actions one after another, each given this action's context. A generated list is drawn lazily, each action
/// only after the one before has run, and drawn afresh by every run and by the undo. An entry that is no action fails
/// the chain with `ArgumentNullException` when it is reached, as there is nothing to give the context to.
class ChainedAction : public Action {
public:
    ChainedAction(const MatchPtr& match, ActionList actions);
    /// Each call gives a new sequence whose steps yield the actions.
    ChainedAction(const MatchPtr& match, std::function<engine::SequencePtr()> actions);
    /// A sequence that can be drawn only once, for a chain that runs once: a second run throws
    /// `InvalidOperationException`, and the undo undoes the actions that it drew, drawing the rest first.
    ChainedAction(const MatchPtr& match, engine::SequencePtr actions);

    Steps execute() override;
    /// Undoes the actions last first.
    Steps undo(ContextPtr context) override;
    /// The actions that it was given; null for a generated chain.
    const ActionList* Listed() const { return generated || drawn ? nullptr : &listed; }
    /// The given action at that index, given this chain's context; throws for an empty entry.
    ActionPtr ListedAt(std::size_t index) const;
    /// Throws `InvalidOperationException` once a chain over a sequence that can be drawn once has begun its run, as
    /// its next run would; does nothing for any other chain.
    void CheckCanRun() const;

private:
    /// What a sequence drawn once has yielded so far.
    struct Drawn {
        engine::SequencePtr source;
        ActionList actions;
        bool ran = false;
        /// The next action after those kept; false once the source has ended.
        bool DrawNext();
        const ActionList& All();
    };

    ActionList listed;
    std::function<engine::SequencePtr()> generated;
    std::shared_ptr<Drawn> drawn;
};

/// Does nothing.
class NoopAction : public Action {
public:
    explicit NoopAction(const MatchPtr& match) : Action(match) {}

    Steps execute() override;
};

/// Runs code when it starts: a function of the context that gives an action, a list of them or a step sequence that
/// yields them, whose steps it then takes as its own, or a procedure, after which nothing follows.
class AnonymousAction : public Action {
public:
    using Function = std::function<ActionPtr(const ContextPtr&)>;

    template <std::invocable<const ContextPtr&> F>
    AnonymousAction(F function, const MatchPtr& match) : Action(match), action(wrapped(std::move(function), match)) {}

    Steps execute() override;

private:
    template <class F>
    static Function wrapped(F function, const MatchPtr& match);

    Function action;
};

/// The items that a sequence yields which are actions; anything else is passed over.
ActionPtr ActionIn(const engine::Yield& yielded);

namespace ActionDecorators {

/// The sequence itself when it is an action, else a chained action over what it yields. Throws
/// `ArgumentNullException` for none. A sequence given as it stands can be drawn once, so its chain runs once; a chain
/// that runs again (a reaction, a kept rule) is given the function that makes its sequence, which each run calls
/// anew.
ActionPtr AsAction(engine::SequencePtr sequence, const MatchPtr& match);
ActionPtr AsAction(std::function<engine::SequencePtr()> makeSequence, const MatchPtr& match);
ActionPtr AsAction(std::vector<ActionPtr> actions, const MatchPtr& match);
ActionPtr AsAction(Steps steps, const MatchPtr& match);

}  // namespace ActionDecorators

template <class F>
AnonymousAction::Function AnonymousAction::wrapped(F function, const MatchPtr& match) {
    using Result = std::invoke_result_t<F, const ContextPtr&>;
    if constexpr (std::is_void_v<Result>) {
        std::weak_ptr<rules::Match> owner = match;
        return [function = std::move(function), owner](const ContextPtr& context) -> ActionPtr {
            function(context);
            return MakeAction<NoopAction>(owner.lock());
        };
    } else if constexpr (std::convertible_to<Result, ActionPtr>) {
        return [function = std::move(function)](const ContextPtr& context) -> ActionPtr { return function(context); };
    } else if constexpr (std::convertible_to<Result, engine::SequencePtr>) {
        // The function gives a new sequence on every run, so a chain that draws it once is enough.
        std::weak_ptr<rules::Match> owner = match;
        return [function = std::move(function), owner](const ContextPtr& context) -> ActionPtr {
            return ActionDecorators::AsAction(engine::SequencePtr(function(context)), owner.lock());
        };
    } else {
        std::weak_ptr<rules::Match> owner = match;
        return [function = std::move(function), owner](const ContextPtr& context) -> ActionPtr {
            return ActionDecorators::AsAction(ActionList(function(context)), owner.lock());
        };
    }
}

}  // namespace kvr::rules
