/*
 * Sorts the session provider's game messages into one first-in, first-out queue per match. The
 * listener subscribes on start, passes over events that are not game messages and stores a clone
 * of each one that is. A reader then takes them out by match ID, so one match's backlog never
 * delays another's.
 */
#include "match/pipeline/game_message_listener.h"

namespace kvr::match {

void GameMessageQueue::Describe(engine::Type<GameMessageQueue>& type) {
    type.Base<data::DataProvider>().Named("kvr.core.match.tempra.GameMessageQueue");
}

void GameMessageQueue::Enqueue(const GameMessagePtr& message) {
    const std::optional<core::GameID> game = message ? message->GameID() : std::nullopt;
    if (game) queues[*game].push_back(message);
}

GameMessagePtr GameMessageQueue::Dequeue(const core::GameID& game) {
    const auto found = queues.find(game);
    // A drained match keeps its empty queue in the map, so both an unknown and an emptied match
    // must be tested before `front()`.
    if (found == queues.end() || found->second.empty()) return nullptr;
    GameMessagePtr next = std::move(found->second.front());
    found->second.pop_front();
    return next;
}

int GameMessageQueue::GetCount(const core::GameID& game) const {
    const auto found = queues.find(game);
    return found == queues.end() ? 0 : static_cast<int>(found->second.size());
}

void GameMessageListener::Describe(engine::Type<GameMessageListener>& type) {
    type.Base<engine::Component>().Named("kvr.core.match.tempra.GameMessageListener");
}

void GameMessageListener::OnStart() {
    queue = GameMessageQueue::Find();
    sessionProvider = net::SessionProvider::Find();
    sessionProvider->AddListener<core::KVREvent>(this, &GameMessageListener::onMessage);
}

void GameMessageListener::OnDestroy() {
    // The provider is still unset if `OnStart` never ran; there is then no listener to remove.
    if (sessionProvider) sessionProvider->RemoveListener<core::KVREvent>(this, &GameMessageListener::onMessage);
}

void GameMessageListener::onMessage(core::KVREvent& message) {
    if (!dynamic_cast<net::IGameMessage*>(&message) || !queue) return;
    // Listeners hear a message by reference; the queue keeps a copy that outlives the delivery.
    queue->Enqueue(std::dynamic_pointer_cast<net::IGameMessage>(message.CloneWithNewSource()));
}

}  // namespace kvr::match
