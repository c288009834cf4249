#pragma once

#include <vector>

#include "rules/base/action.h"

namespace kvr::rules {

/// An action that runs only for the events that fire it, inside a `RunOnePerEventAction`.
class IEventFiredCommand {
public:
    virtual ~IEventFiredCommand() = default;
    virtual bool FiredBy(const ContextPtr& eventContext) const = 0;
    /// Whether it may run again once it has run.
    virtual bool IsRepeatable() const = 0;
};

/// Runs, for each event, the first of its actions that the event can run: one that is not bound to events, or one
/// that the event fires. A bound action that may not repeat leaves the list once it has run.
class RunOnePerEventAction : public Action {
public:
    RunOnePerEventAction(const MatchPtr& match, std::vector<ActionPtr> actions)
        : Action(match), actions(std::move(actions)) {}

    /// Picks the action for one event; false when there is none.
    bool CanRunEvent(const ContextPtr& eventContext);
    Steps execute() override;

private:
    std::vector<ActionPtr> actions;
    ActionPtr runnableAction;
};

}  // namespace kvr::rules
