/*
 * Builds the start and stop messages that bracket a named sequence and yields or returns the
 * actions that send them. An action run yields the start, then the chain of its actions if it has
 * one, then the stop, both messages carrying an id made for that run. The helper instead keeps one
 * id for its lifetime, so its separately requested starts and stops match each other.
 */
#include "rules/sequences/sequence_action.h"

#include "net/records/sequence_messages.h"
#include "rules/base/chained_action.h"
#include "rules/base/message_action.h"

namespace kvr::rules {
namespace {

std::shared_ptr<net::StartSequence> starting(const core::SequenceID& id, const std::string& name) {
    auto start = std::make_shared<net::StartSequence>();
    start->SequenceID = id;
    start->Name = name;
    return start;
}

std::shared_ptr<net::StopSequence> stopping(const core::SequenceID& id, const std::string& name) {
    auto stop = std::make_shared<net::StopSequence>();
    stop->SequenceID = id;
    stop->Name = name;
    return stop;
}

}  // namespace

SequenceAction::SequenceAction(std::string name, const MatchPtr& match, engine::SequencePtr actions)
    : Action(match), name(std::move(name)) {
    // A null sequence leaves this unset, so a run still sends its start and stop with nothing
    // between them.
    if (actions) drawnOnce = MakeAction<ChainedAction>(match, std::move(actions));
}

SequenceAction::SequenceAction(std::string name, const MatchPtr& match,
                               std::function<engine::SequencePtr()> makeActions)
    : Action(match), name(std::move(name)), makeActions(std::move(makeActions)) {}

ActionPtr SequenceAction::chain() const {
    if (drawnOnce) return drawnOnce;
    if (makeActions) return MakeAction<ChainedAction>(Match(), makeActions);
    // The list stays in the member, so the next run can build a fresh chain from it.
    if (actions) return MakeAction<ChainedAction>(Match(), *actions);
    return nullptr;
}

Steps SequenceAction::execute() {
    // Refused before the start goes out: the clients would wait for a stop that never comes.
    if (drawnOnce) drawnOnce->CheckCanRun();
    // Made per run, so two runs of the same action never share an id.
    const core::SequenceID id = core::SequenceID::New();
    ActionPtr start = ActionDecorators::Send(starting(id, name), Match(), true, false);
    co_yield start;
    if (ActionPtr chained = chain()) {
        chained->WithContext(context);
        co_yield chained;
    }
    ActionPtr stop = ActionDecorators::Send(stopping(id, name), Match(), true, false);
    co_yield stop;
}

ActionPtr SequenceHelper::send(const std::shared_ptr<PlayerEntity>& player, bool start) const {
    std::shared_ptr<net::NetworkMessageEvent> message;
    if (start) {
        auto opening = starting(seq, name);
        // Only the start carries attributes; when none were set the field stays as the message was
        // created.
        if (attributes) opening->Attributes = attributes->AsReadOnly();
        message = opening;
    } else {
        message = stopping(seq, name);
    }
    // A null player means everyone, which is how the overloads without a player use this method.
    if (player) return ActionDecorators::SendTo(message, match.lock(), player, true, false);
    return ActionDecorators::Send(message, match.lock(), true, false);
}

// Copy calls this before it reads, so the default value it passes to the read is never mistaken
// for a held one.
void SequenceHelper::throwNotHeld(const data::IAttributeDefinition& definition) {
    throw engine::KeyNotFoundException("The entity holds no attribute " + std::to_string(definition.Key()));
}

ActionPtr SequenceHelper::Start() const {
    return send(nullptr, true);
}
ActionPtr SequenceHelper::Start(const std::shared_ptr<PlayerEntity>& player) const {
    return send(player, true);
}
ActionPtr SequenceHelper::Stop() const {
    return send(nullptr, false);
}
ActionPtr SequenceHelper::Stop(const std::shared_ptr<PlayerEntity>& player) const {
    return send(player, false);
}

}  // namespace kvr::rules
