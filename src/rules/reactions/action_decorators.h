#pragma once

#include <memory>
#include <string>

#include "rules/base/action.h"
#include "rules/base/chained_action.h"
#include "rules/base/event.h"
#include "rules/base/message_action.h"

namespace kvr::rules {

class CostAction;

/// The builders with which rules are written as expressions. Those that the core of the engine uses itself stand
/// beside what they make: `AsAction` with the chained action, `Send`, `SendTo` and `Play` with the message action.
namespace ActionDecorators {

/// A named sequence, which the clients see, around what the steps yield; around nothing for none. A plain sequence
/// serves one run, and a later run fails before it sends anything.
ActionPtr AsSequence(engine::SequencePtr sequence, const std::string& sequenceName, const MatchPtr& match);
/// The same around the sequence that the function makes, anew for every run.
ActionPtr AsSequence(std::function<engine::SequencePtr()> makeSequence, const std::string& sequenceName,
                     const MatchPtr& match);
/// Runs the action only when the cost can be paid, and pays it after the action succeeded.
ActionPtr WithCost(const ActionPtr& action, const std::shared_ptr<CostAction>& cost, const MatchPtr& match);
ActionPtr Fire(const EventPtr& evt, const MatchPtr& match);
/// Registers the action for the event, on the action's match, when it runs.
ActionPtr When(const ActionPtr& action, const EventPtr& evt);
/// Runs the action, and undoes it when the event next fires.
ActionPtr Until(const ActionPtr& action, const EventPtr& evt);
/// Like `When`, but the reaction removes itself once it has run.
ActionPtr WhenOnce(const ActionPtr& action, const EventPtr& evt);

}  // namespace ActionDecorators
}  // namespace kvr::rules
