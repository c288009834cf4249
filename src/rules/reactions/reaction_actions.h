#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "rules/base/action.h"
#include "rules/base/event.h"

namespace kvr::rules {

class RunOnePerEventAction;

/// Registers the action for the event.
class WhenAction : public Action {
public:
    WhenAction(EventPtr evt, ActionPtr action, const MatchPtr& match)
        : Action(match), evt(std::move(evt)), action(std::move(action)) {}

    Steps execute() override;

private:
    EventPtr evt;
    ActionPtr action;
};

/// Runs the action, then undoes it once when the event next fires.
class UntilAction : public Action {
public:
    UntilAction(EventPtr evt, ActionPtr action, const MatchPtr& match)
        : Action(match), evt(std::move(evt)), action(std::move(action)) {}

    Steps execute() override;

private:
    EventPtr evt;
    ActionPtr action;
};

/// Removes a reaction from the match's reactor.
class RemoveAction : public Action {
public:
    explicit RemoveAction(const MatchPtr& match) : Action(match) {}

    void SetTarget(const ActionPtr& reaction) { action = reaction; }
    Steps execute() override;

private:
    std::weak_ptr<Action> action;
};

/// Fires the event with this action's context; the reactions run as its child.
class FireEvent : public Action {
public:
    FireEvent(EventPtr evt, const MatchPtr& match) : Action(match), evt(std::move(evt)) {}

    Steps execute() override;

private:
    EventPtr evt;
};

/// From now on, each event of that name runs the first of the actions that it can.
class RunOnePerEventConditional : public Action {
public:
    RunOnePerEventConditional(const MatchPtr& match, std::vector<ActionPtr> actions, std::string eventID)
        : Action(match), actions(std::move(actions)), eventID(std::move(eventID)) {}

    Steps execute() override;

private:
    std::vector<ActionPtr> actions;
    std::string eventID;
    std::shared_ptr<RunOnePerEventAction> subAction;
};

/// Shows the clients a "GeneralEvent" sequence that names achievement events and their player.
class GeneralAchievementEvent : public Action {
public:
    GeneralAchievementEvent(const MatchPtr& match, core::AccountID owner, std::vector<std::string> strs)
        : Action(match), owner(owner), strs(std::move(strs)) {}
    GeneralAchievementEvent(const MatchPtr& match, core::AccountID owner, std::string str)
        : GeneralAchievementEvent(match, owner, std::vector{std::move(str)}) {}

    Steps execute() override;

private:
    core::AccountID owner;
    std::vector<std::string> strs;
};

}  // namespace kvr::rules
