/*
 * Gives rules short functions that build actions from messages, effects, step sequences and
 * events. Messages pass through prepareMessage and then the process-wide factory, which creates
 * the action; SendTo attaches the player or context to it afterwards. When, Until and WhenOnce
 * take the match from the action they wrap, so that action must not be null. Sanitising a message
 * happens at once, while the action is being built.
 */
#include "rules/base/action_decorators.h"

#include "engine/base/global.h"
#include "net/payloads/effects.h"
#include "rules/base/chained_action.h"
#include "rules/base/costs.h"
#include "rules/base/message_action.h"
#include "rules/base/player_entity.h"
#include "rules/base/reaction_actions.h"
#include "rules/base/sequence_action.h"

namespace kvr::rules::ActionDecorators {
namespace {

struct Factory {
    std::shared_ptr<IMessageActionFactory> factory = std::make_shared<DefaultMessageActionFactory>();
};

// Null is refused before the message is dereferenced. Without sanitising, the same object is
// passed on, so it stays shared with whoever else holds it.
std::shared_ptr<net::NetworkMessageEvent> prepareMessage(std::shared_ptr<net::NetworkMessageEvent> message,
                                                         bool sanitize) {
    if (!message) throw engine::ArgumentNullException("message");
    return sanitize ? MessageAction::Sanitize(*message) : std::move(message);
}

}  // namespace

// The reference is valid only while that factory stays installed or someone else owns it, so the
// senders here fetch it anew for each message.
IMessageActionFactory& MessageActionFactory() {
    return *engine::Global<Factory>::Get().factory;
}

void SetMessageActionFactory(std::shared_ptr<IMessageActionFactory> factory) {
    // A null factory would leave MessageActionFactory dereferencing nothing, so it is refused
    // before the current one is replaced.
    if (!factory) throw engine::ArgumentNullException("factory");
    engine::Global<Factory>::Get().factory = std::move(factory);
}

ActionPtr Send(std::shared_ptr<net::NetworkMessageEvent> message, const MatchPtr& match, bool waitForResponse,
               bool sanitize) {
    return MessageActionFactory().Create(prepareMessage(std::move(message), sanitize), match, nullptr, waitForResponse);
}

ActionPtr SendTo(std::shared_ptr<net::NetworkMessageEvent> message, const MatchPtr& match,
                 const std::shared_ptr<PlayerEntity>& player, bool waitForResponse, bool sanitize) {
    const ActionPtr action =
        MessageActionFactory().Create(prepareMessage(std::move(message), sanitize), match, player, waitForResponse);
    return action->WithContext(EntityPtr(player));
}

ActionPtr SendTo(std::shared_ptr<net::NetworkMessageEvent> message, const ContextPtr& context, const MatchPtr& match,
                 bool waitForResponse, bool sanitize) {
    std::shared_ptr<PlayerEntity> owner;
    // The owner stays null when there is no context or no source, and the factory then gets no
    // player, as in Send.
    if (context && context->Source) owner = context->Source->GetOwningPlayer();
    const ActionPtr action =
        MessageActionFactory().Create(prepareMessage(std::move(message), sanitize), match, owner, waitForResponse);
    return action->WithContext(context);
}

ActionPtr Play(std::shared_ptr<net::EffectMessage> effect, const MatchPtr& match) {
    auto played = std::make_shared<net::EffectPlayed>();
    played->EffectMessage = std::move(effect);
    // The effect goes out without a sanitised copy, and the action is asked to wait for a
    // response.
    return Send(std::move(played), match, true, false);
}

ActionPtr AsAction(engine::SequencePtr sequence, const MatchPtr& match) {
    if (!sequence) throw engine::ArgumentNullException("Trying to cast null to Action");
    if (auto action = std::dynamic_pointer_cast<Action>(sequence)) return action;
    return MakeAction<ChainedAction>(match, [sequence] { return sequence; });
}

ActionPtr AsAction(std::vector<ActionPtr> actions, const MatchPtr& match) {
    return MakeAction<ChainedAction>(match, std::move(actions));
}

ActionPtr AsAction(Steps steps, const MatchPtr& match) {
    return AsAction(engine::SequencePtr(std::move(steps)), match);
}

ActionPtr AsSequence(engine::SequencePtr sequence, const std::string& sequenceName, const MatchPtr& match) {
    // AsAction refuses a null sequence and passes an existing action through unchanged, so the
    // named sequence has exactly one child.
    return MakeAction<SequenceAction>(sequenceName, match, ActionList{AsAction(std::move(sequence), match)});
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
    // The remove action is made first because the chain lists it, and it gets its target only once
    // the chain exists. Standing second, it is reached only after the action has been yielded.
    auto remove = MakeAction<RemoveAction>(match);
    auto once = MakeAction<ChainedAction>(match, ActionList{action, remove});
    // The chain names itself through the remove action, which holds it weakly: the reactor owns it.
    remove->SetTarget(once);
    return When(once, evt);
}

}  // namespace kvr::rules::ActionDecorators
