#pragma once

#include <memory>
#include <vector>

#include "rules/base/action.h"
#include "rules/base/event.h"

namespace kvr::net {
class NetworkMessageEvent;
class EffectMessage;
}  // namespace kvr::net

namespace kvr::rules {

class CostAction;
class IMessageActionFactory;
class PlayerEntity;

/// The builders with which rules are written as expressions.
namespace ActionDecorators {

/// The sequence itself when it is an action, else a chained action over what it yields. Throws
/// `ArgumentNullException` for none.
ActionPtr AsAction(engine::SequencePtr sequence, const MatchPtr& match);
ActionPtr AsAction(std::vector<ActionPtr> actions, const MatchPtr& match);
ActionPtr AsAction(Steps steps, const MatchPtr& match);

/// A named sequence, which the clients see, around what the steps yield.
ActionPtr AsSequence(engine::SequencePtr sequence, const std::string& sequenceName, const MatchPtr& match);
/// Runs the action only when the cost can be paid, and pays it after the action succeeded.
ActionPtr WithCost(const ActionPtr& action, const std::shared_ptr<CostAction>& cost, const MatchPtr& match);
ActionPtr Fire(const EventPtr& evt, const MatchPtr& match);
/// Registers the action for the event, on the action's match, when it runs.
ActionPtr When(const ActionPtr& action, const EventPtr& evt);
/// Runs the action, and undoes it when the event next fires.
ActionPtr Until(const ActionPtr& action, const EventPtr& evt);
/// Like `When`, but the reaction removes itself once it has run.
ActionPtr WhenOnce(const ActionPtr& action, const EventPtr& evt);

/// Makes every message action; the default makes a `MessageAction`.
IMessageActionFactory& MessageActionFactory();
void SetMessageActionFactory(std::shared_ptr<IMessageActionFactory> factory);

/// With `sanitize`, what is sent is a copy made through the codec.
ActionPtr Send(std::shared_ptr<net::NetworkMessageEvent> message, const MatchPtr& match, bool waitForResponse,
               bool sanitize);
/// To the player, whose context the action then has.
ActionPtr SendTo(std::shared_ptr<net::NetworkMessageEvent> message, const MatchPtr& match,
                 const std::shared_ptr<PlayerEntity>& player, bool waitForResponse, bool sanitize);
/// To the owner of the context's source, with that context.
ActionPtr SendTo(std::shared_ptr<net::NetworkMessageEvent> message, const ContextPtr& context, const MatchPtr& match,
                 bool waitForResponse, bool sanitize);
/// Shows an effect to every player.
ActionPtr Play(std::shared_ptr<net::EffectMessage> effect, const MatchPtr& match);

}  // namespace ActionDecorators
}  // namespace kvr::rules
