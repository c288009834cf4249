#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ids/id_kinds.h"
#include "engine/base/ordered_map.h"
#include "engine/routines/routine.h"
#include "rules/base/context.h"
#include "rules/memory/action_pool.h"

namespace kvr::rules {

class Action;
class Match;
class EventReactor;
using ActionPtr = std::shared_ptr<Action>;
using MatchPtr = std::shared_ptr<Match>;

/// The steps of an action. Each step yields a child action, which the match thread runs to its end before the next
/// step, or nothing, which pauses the thread until its next run. The temporaries of a yield live while the steps
/// wait, so none of them may hold the match: a paused match would hold itself.
using Steps = engine::Routine;

/// An action's context: one of its own, or a share of the one that it was given, made its own when first asked for.
/// An action that never reads its context, as many yielded children never do, so costs no copy of it. Main thread
/// only, as the actions are: asking may make the copy.
class ActionContext {
public:
    ActionContext() = default;
    ActionContext(ContextPtr context) : own(std::move(context)) {}
    /// A copy shares the same context, made first.
    ActionContext(const ActionContext& other) : own(other.get()) {}
    ActionContext& operator=(const ActionContext& other) {
        own = other.get();
        share = {};
        return *this;
    }
    ActionContext& operator=(ContextPtr context) {
        own = std::move(context);
        share = {};
        return *this;
    }

    const ContextPtr& get() const {
        if (share) own = std::make_shared<Context>(std::move(share));
        return own;
    }
    operator const ContextPtr&() const { return get(); }
    Context* operator->() const { return get().get(); }
    Context& operator*() const { return *get(); }
    /// Whether there is a context, made or not.
    explicit operator bool() const { return own || share; }

    /// Takes the share in place of any context.
    void Take(Context::Share&& given) {
        own = nullptr;
        share = std::move(given);
    }
    /// A share of this context, which need not be made for it.
    Context::Share Lend() const { return share ? share : own->Lend(); }

private:
    mutable ContextPtr own;
    mutable Context::Share share;
};

/// The unit of every rule. It carries its match, a context and whether it did its work; its steps are made afresh
/// each time it runs, so an action may run, and be yielded, more than once.
///
/// As a plain sequence it steps one run of its own, for runners that know nothing of matches.
class Action : public engine::Sequence, public std::enable_shared_from_this<Action> {
public:
    enum class Marker : std::uint8_t { None, WaitForOne, AddParallel, Pause };

    explicit Action(const MatchPtr& match);

    /// A new run of the steps.
    virtual Steps execute() = 0;
    /// The steps that revert the action; none by default.
    virtual Steps undo(ContextPtr context);

    /// `undo` for that context, as an action that can be yielded.
    ActionPtr Undo(const ContextPtr& context);
    /// Takes a copy of the context, into which this action's parameters have first been copied: the given context
    /// changes. Throws `ArgumentException` for none.
    ActionPtr WithContext(const ContextPtr& context);
    /// `WithContext` for callers that need not have the action back.
    void TakeContext(const ContextPtr& context);
    /// `TakeContext` with this action's own context, which need not be made for it.
    void GiveContext(Action& child) const;
    ActionPtr WithContext(const Action& action) { return WithContext(action.context); }
    /// A new context of that source, which is also the target.
    ActionPtr WithContext(const EntityPtr& source);
    /// Takes a copy of the context unless it has one.
    ActionPtr InheritContext(const ContextPtr& context);
    ActionPtr InheritContext(const Action& action) { return InheritContext(action.context); }

    const ContextPtr& GetContext() const { return context.get(); }
    /// Whether it has a context, without making one that it only shares.
    bool HasContext() const { return static_cast<bool>(context); }
    /// `InheritContext` for callers that need not have the action back; the parent's context need not be made.
    void InheritContextOf(const Action& parent);
    /// Null for an action of no match, or once its match is gone.
    MatchPtr Match() const { return match.lock(); }
    /// Throws `InvalidOperationException` once its match is gone.
    rules::Match& OwnMatch() const;
    EventReactor& GetEventReactor() const;
    /// The entities of its match. Throws `InvalidOperationException` once its match is gone.
    engine::OrderedMap<core::EntityID, EntityPtr>& Entities() const;

    /// How the match thread treats the action when a step yields it; only the wait markers differ. It is a field
    /// rather than a question to the class, as the thread asks it of every action that it runs.
    Marker MarkerKind() const { return marker; }

    bool MoveNext() override;
    engine::Yield Current() const override;
    /// The class name, unless the action says more.
    std::string ToString() const override;

    bool Succeeded = true;

private:
    // Beside the flag, in the room that it leaves.
    Marker marker = Marker::None;

protected:
    /// For the wait markers.
    Action(const MatchPtr& match, Marker marker) : marker(marker), match(match) {}

    std::weak_ptr<rules::Match> match;
    ActionContext context;

private:
    /// Kept apart: few actions are stepped as plain sequences, and each action's size counts in a long chain.
    std::unique_ptr<Steps> ownRun;
};

}  // namespace kvr::rules
