#pragma once

#include <memory>
#include <vector>

#include "rules/base/action.h"

namespace kvr::rules {

class AbilityDefinition;

/// Steps several started sequences in passes, the last first; a pass in which none of them gave an action waits for
/// a parallel answer. Members that end leave the list, so it runs once.
class SimultaneousAction : public Action {
public:
    SimultaneousAction(std::vector<engine::SequencePtr> actionList, const MatchPtr& match)
        : Action(match), actionList(std::move(actionList)) {}

    Steps execute() override;

private:
    std::vector<engine::SequencePtr> actionList;
};

/// Follows up a custom choice: runs the response at the chosen index, the context's integer target.
class CustomChoiceActions : public Action {
public:
    CustomChoiceActions(const MatchPtr& match, std::vector<ActionPtr> responses)
        : Action(match), responses(std::move(responses)) {}

    Steps execute() override;

private:
    std::vector<ActionPtr> responses;
};

/// Runs the ability that the player picked, the context's target, with the answers to its steps: the effect's target
/// is a shared `TargetResponseQueue` of them.
class RunAbility : public Action {
public:
    RunAbility(const MatchPtr& match, bool runCost) : Action(match), runCost(runCost) {}

    Steps execute() override;

    std::shared_ptr<AbilityDefinition> SelectedAbility;

private:
    bool runCost;
};

}  // namespace kvr::rules
