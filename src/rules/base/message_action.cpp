/*
 * Turns messages into actions and, when such an action runs, numbers, times and dispatches its
 * message. The functions at the end optionally copy the message through the codec and then ask the
 * installed factory for the action. On execution the match's game id and a selection counter are
 * stamped first; then an automated player gets a routine that answers, while for anyone else the
 * message is dispatched. Either way an offer ends in a marker with the same counter, by which the
 * match later pairs the answer with it.
 */
#include "rules/base/message_action.h"

#include "core/routines/command_util.h"
#include "engine/base/global.h"
#include "net/json/json.h"
#include "net/payloads/effects.h"
#include "net/records/sequence_messages.h"
#include "net/selection/selection_messages.h"
#include "net/selection/selection_timers.h"
#include "rules/base/match.h"
#include "rules/base/player_entity.h"
#include "rules/base/wait_markers.h"

namespace kvr::rules {

std::shared_ptr<net::NetworkMessageEvent> MessageAction::Sanitize(const net::NetworkMessageEvent& message) {
    const engine::Instance held = engine::InstanceOf(message);
    auto copy =
        net::JSON::Deserialize(net::JSON::ToJSON(*held.type, held.object, false)).As<net::NetworkMessageEvent>();
    // The cast gives null when what was read back is no message, so a caller never gets an empty
    // copy.
    if (!copy) throw engine::InvalidOperationException("The message " + held.type->name + " does not read back");
    return copy;
}

// Offers made to two players at once, say with counters 7 and 8, need the parallel marker for
// each: the waiting one for 8 would make the thread forget 7.
ActionPtr MessageAction::marker(int counter) const {
    if (waitForResponse) return MakeAction<WaitForResponseAction>(player, counter, Match());
    return MakeAction<ParallelResponseAction>(player, counter, Match());
}

Steps MessageAction::execute() {
    rules::Match& owner = OwnMatch();
    const auto gameMessage = std::dynamic_pointer_cast<net::GameMessage>(message);
    const auto selection = std::dynamic_pointer_cast<net::SelectionMessage>(message);
    // This writes into the message that the action holds, so without a sanitized copy the sender's
    // own object changes.
    if (gameMessage) gameMessage->gameID = owner.GameID;
    // Zero means not yet numbered; an offer that arrives with counter 12 keeps it and is waited
    // for under 12.
    if (selection && selection->Counter == 0) selection->Counter = owner.GetNextSelectionCounter();

    if (player && player->IsAI()) {
        if (!selection) co_return;
        co_yield owner.GetPreAIDecisionAction(selection);
        co_yield player->GetPlayerPreAIDecisionAction(selection);
        // Copied only now, so that the copy has the counter, which the answering routine polls
        // for, and whatever the two actions before changed.
        const auto copy = std::static_pointer_cast<net::SelectionMessage>(Sanitize(*selection));
        // The routine may start before the marker is out, as it answers only once the main thread
        // reports the counter as pending.
        core::CommandUtil::Execute(player->SelectFrom(copy, owner.shared_from_this()));
        co_yield marker(selection->Counter);
        co_return;
    }

    // Left empty without a player, which addresses the message to everyone.
    std::optional<core::AccountID> account;
    if (player) account = player->AccountID;
    if (selection) {
        // Only an offer to one player that pauses the thread is timed here; the timer is written
        // before the offer itself goes out.
        if (account && owner.UseTimers && waitForResponse) {
            auto timer = std::make_shared<net::SetTimer>();
            timer->TimerID = core::TimerID::New();
            timer->AccountID = account;
            timer->SelectionMessage = selection;
            timer->Wait = owner.GetTimerForSelection(player, selection);
            owner.Write(net::Payload(timer), std::nullopt);
        }
        co_yield owner.PreProcessPlayerChoice(selection);
        co_yield owner.PreProcessPlayerChoiceWithPlayer(selection, player);
    }
    MessagePtr sent = message;
    if (gameMessage) sent = std::make_shared<net::SequenceMessage>(std::nullopt, gameMessage);
    owner.DispatchMessage(account, sent);
    // A message that is no selection ends without a marker, even with `waitForResponse` set.
    if (selection) co_yield marker(selection->Counter);
}

std::string MessageAction::ToString() const {
    return "[MessageAction] " + (message ? message->MessageName() : std::string("no message"));
}

namespace ActionDecorators {
namespace {

// Starts with the default and is never set to null, so the getter can dereference it unchecked.
struct Factory {
    std::shared_ptr<IMessageActionFactory> factory = std::make_shared<DefaultMessageActionFactory>();
};

std::shared_ptr<net::NetworkMessageEvent> prepareMessage(std::shared_ptr<net::NetworkMessageEvent> message,
                                                         bool sanitize) {
    // No message is none after the codec's round trip too, so it goes as it is.
    if (!message || !sanitize) return message;
    return MessageAction::Sanitize(*message);
}

}  // namespace

IMessageActionFactory& MessageActionFactory() {
    return *engine::Global<Factory>::Get().factory;
}

void SetMessageActionFactory(std::shared_ptr<IMessageActionFactory> factory) {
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
    // Without a source there is nobody to address, and sending to every player instead would show one player's
    // message to all.
    if (!context || !context->Source) throw engine::ArgumentException("SendTo needs a context with a source");
    const std::shared_ptr<PlayerEntity> owner = context->Source->GetOwningPlayer();
    const ActionPtr action =
        MessageActionFactory().Create(prepareMessage(std::move(message), sanitize), match, owner, waitForResponse);
    return action->WithContext(context);
}

ActionPtr Play(std::shared_ptr<net::EffectMessage> effect, const MatchPtr& match) {
    auto played = std::make_shared<net::EffectPlayed>();
    played->EffectMessage = std::move(effect);
    // Unsanitized, so the message shares the caller's effect object.
    return Send(std::move(played), match, true, false);
}

}  // namespace ActionDecorators
}  // namespace kvr::rules
