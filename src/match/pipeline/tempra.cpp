/*
 * Carries each game message through a list of queues in order, holding it back from the next queue
 * while the current one blocks. Until a serialized game state has arrived in an envelope,
 * `process` turns away everything but that state and the start of its sequence. Accepted messages
 * travel either as a routine that throws on failure or as a command that records the failure in
 * its status.
 */
#include "match/pipeline/tempra.h"

#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "engine/types/type_info.h"
#include "net/records/sequence_messages.h"
#include "net/records/serialized_game_state.h"

namespace kvr::match {

namespace {

constexpr const char* GAME_STATE_SEQUENCE = "SerializedGameStateSequence";

// Both parameters are taken by value because the routine is suspended between frames and needs its
// own copies after the caller has returned. A failing queue throws out of the routine, so the
// queues after it never see the message.
engine::Routine carry(GameMessagePtr message, std::vector<TempraQueuePtr> queues) {
    for (const TempraQueuePtr& queue : queues) {
        queue->Enqueue(message);
        while (queue->Blocking()) co_yield engine::NextFrame;
    }
}

}  // namespace

std::string MessageTypeName(const GameMessagePtr& message) {
    return message ? engine::InstanceOf(*message).type->name : "null";
}

std::string MessageText(const GameMessagePtr& message) {
    const auto* event = dynamic_cast<const net::NetworkMessageEvent*>(message.get());
    return event ? event->ToString() : MessageTypeName(message);
}

// Turns the reported error into an exception: a stored one is rethrown with its own type, and an
// error without one becomes an `InvalidOperationException`.
void ITempraExecutionQueue::Enqueue(const GameMessagePtr& message) {
    core::ErrorInfo error;
    Enqueue(message, error);
    if (error.Succeeded()) return;
    if (error.Exception) std::rethrow_exception(error.Exception);
    throw engine::InvalidOperationException(error.ToString());
}

Tempra::Tempra(std::vector<TempraQueuePtr> queues) : queues(std::move(queues)) {}

// Null means that the message was turned away, so there is nothing to run. The check happens at
// the call, the queues' work only as the routine runs.
engine::SequencePtr Tempra::Enqueue(const GameMessagePtr& message) {
    if (!process(message)) return nullptr;
    return carry(message, queues);
}

commands::FailableCommandPtr Tempra::Process(const GameMessagePtr& message) {
    if (!process(message)) return nullptr;
    return std::make_shared<TempraEnqueueCommand>(message, queues);
}

bool Tempra::process(const GameMessagePtr& message) {
    if (initialized) return true;
    const auto envelope = std::dynamic_pointer_cast<net::SequenceMessage>(message);
    if (!envelope) {
        engine::Log::Error("Recieved a non-SequenceMessage GameMessage while Tempra is not initialized: Skipping " +
                           MessageTypeName(message));
        return false;
    }
    // The start passes but does not initialize. For example, a start named
    // "SerializedGameStateSequence" returns true with `initialized` still false; the enveloped
    // state after it sets the flag, and from then on any message passes, with or without an
    // envelope.
    if (const auto start = std::dynamic_pointer_cast<net::StartSequence>(envelope->Msg)) {
        if (start->Name == GAME_STATE_SEQUENCE) return true;
    }
    if (std::dynamic_pointer_cast<net::SerializedGameState>(envelope->Msg)) {
        // Set on acceptance, before any queue has handled the state.
        initialized = true;
        return true;
    }
    engine::Log::Error("Tempra is not initialized: Skipping " + MessageTypeName(envelope->Msg));
    return false;
}

TempraEnqueueCommand::TempraEnqueueCommand(GameMessagePtr message, std::vector<TempraQueuePtr> queues)
    : message(std::move(message)), queues(std::move(queues)) {}

engine::Routine TempraEnqueueCommand::execute() {
    for (const TempraQueuePtr& queue : queues) {
        queue->Enqueue(message, status);
        // A failure ends the command here with the error in `status`; later queues do not get the
        // message, while earlier ones have already handled it.
        if (status.Failed()) co_return;
        while (queue->Blocking()) co_yield engine::NextFrame;
    }
}

}  // namespace kvr::match
