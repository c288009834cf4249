#include "rules/reactions/action_decorators.h"

#include "rules/costs/costs.h"
#include "rules/reactions/reaction_actions.h"
#include "rules/sequences/sequence_action.h"

namespace kvr::rules::ActionDecorators {

ActionPtr AsSequence(engine::SequencePtr sequence, const std::string& sequenceName, const MatchPtr& match) {
    // Without steps the clients still see the sequence start and stop.
    if (!sequence) return MakeAction<SequenceAction>(sequenceName, match);
    // An action is the sequence of its own children, which the chain gives the sequence's context; each run of the
    // sequence is a new run of the action's steps.
    if (auto action = std::dynamic_pointer_cast<Action>(sequence)) {
        return MakeAction<SequenceAction>(sequenceName, match, std::function<engine::SequencePtr()>([action] {
                                              return engine::SequencePtr(action->execute());
                                          }));
    }
    // The sequence action chains a sequence drawn once itself, so that it refuses a second run before its start.
    return MakeAction<SequenceAction>(sequenceName, match, std::move(sequence));
}

ActionPtr AsSequence(std::function<engine::SequencePtr()> makeSequence, const std::string& sequenceName,
                     const MatchPtr& match) {
    if (!makeSequence) return MakeAction<SequenceAction>(sequenceName, match);
    return MakeAction<SequenceAction>(sequenceName, match, ActionList{AsAction(std::move(makeSequence), match)});
}

ActionPtr WithCost(const ActionPtr& action, const std::shared_ptr<CostAction>& cost, const MatchPtr& match) {
    return MakeAction<CostedAction>(action, cost, match);
}

ActionPtr Fire(const EventPtr& evt, const MatchPtr& match) {
    return MakeAction<FireEvent>(evt, match);
}

ActionPtr When(const ActionPtr& action, const EventPtr& evt) {
    return MakeAction<WhenAction>(evt, action, action->Match());
}

ActionPtr Until(const ActionPtr& action, const EventPtr& evt) {
    return MakeAction<UntilAction>(evt, action, action->Match());
}

ActionPtr WhenOnce(const ActionPtr& action, const EventPtr& evt) {
    const MatchPtr match = action->Match();
    auto remove = MakeAction<RemoveAction>(match);
    auto once = MakeAction<ChainedAction>(match, ActionList{action, remove});
    // The chain names itself through the remove action, which holds it weakly: the reactor owns it.
    remove->SetTarget(once);
    return When(once, evt);
}

}  // namespace kvr::rules::ActionDecorators
