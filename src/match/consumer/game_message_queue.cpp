#include "match/consumer/game_message_queue.h"

#include <iterator>

#include "engine/base/exceptions.h"
#include "net/records/sequence_messages.h"

namespace kvr::match {

void GameMessageQueueBase::Describe(engine::Type<GameMessageQueueBase>& type) {
    type.Base<data::DataProvider>().Named("kvr.core.match.GameMessageQueueBase");
}

void GameMessageQueueBase::OnCreate() {
    setInitialized(true);
}

void GameMessageQueueBase::Enqueue(const GameMessagePtr& message) {
    const std::optional<core::GameID> game = message ? message->GameID() : std::nullopt;
    if (!game) throw engine::InvalidOperationException("GameID is null: " + MessageTypeName(message));
    if (game == GameID) enqueue(message);
}

void GameMessageQueueBase::MatchFound(const net::MatchFound& message) {
    if (message.GameID == GameID) return;
    GameID = message.GameID;
    clear();
}

void GameMessageQueueBase::Observe(const core::GameID& gameID) {
    GameID = gameID;
    clear();
}

void SimpleGameMessageQueue::Describe(engine::Type<SimpleGameMessageQueue>& type) {
    type.Base<GameMessageQueueBase>()
        .Named("kvr.core.match.SimpleGameMessageQueue")
        .Field("GameCompletedRcvd", &SimpleGameMessageQueue::GameCompletedRcvd);
}

void SimpleGameMessageQueue::RemoveWhere(const std::function<bool(const GameMessagePtr&)>& keep) {
    std::erase_if(queue, [&](const GameMessagePtr& message) { return !keep(message); });
}

void SimpleGameMessageQueue::enqueue(GameMessagePtr message) {
    const auto envelope = std::dynamic_pointer_cast<net::SequenceMessage>(message);
    queue.push_back(std::move(message));
    if (envelope && envelope->Msg && isGameEndMessage(*envelope->Msg)) GameCompletedRcvd = true;
}

GameMessagePtr SimpleGameMessageQueue::dequeue() {
    if (queue.empty()) return nullptr;
    GameMessagePtr next = std::move(queue.front());
    queue.pop_front();
    return next;
}

void SimpleGameMessageQueue::clear() {
    queue.clear();
    GameCompletedRcvd = false;
}

}  // namespace kvr::match
