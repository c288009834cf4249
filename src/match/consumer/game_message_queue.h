#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "data/providers/data_provider.h"
#include "match/pipeline/tempra.h"
#include "net/payloads/matchmaking.h"

namespace kvr::match {

/// Keeps, in arrival order, the game messages of the one match it observes (kvr.core.match.GameMessageQueueBase). It
/// lives on the object that outlasts scene loads, so that a match found in the menus keeps its first messages.
class GameMessageQueueBase : public data::DataProvider {
public:
    static void Describe(engine::Type<GameMessageQueueBase>& type);

    /// Keeps a message of the observed match and drops any other. Throws `InvalidOperationException` for a message
    /// without a match.
    void Enqueue(const GameMessagePtr& message);
    /// A match other than the observed one becomes observed, with an empty queue.
    void MatchFound(const net::MatchFound& message);
    /// The match becomes observed, with an empty queue.
    void Observe(const core::GameID& gameID);
    /// None when nothing waits.
    GameMessagePtr Dequeue() { return dequeue(); }
    virtual int Count() const = 0;

    void OnCreate() override;

    std::optional<core::GameID> GameID;

protected:
    virtual void enqueue(GameMessagePtr message) = 0;
    virtual GameMessagePtr dequeue() = 0;
    virtual void clear() = 0;
};

/// The framework's queue: a plain first-in first-out list (kvr.core.match.SimpleGameMessageQueue).
class SimpleGameMessageQueue : public GameMessageQueueBase {
public:
    static void Describe(engine::Type<SimpleGameMessageQueue>& type);
    /// Throws when the scene has none.
    static engine::Ref<SimpleGameMessageQueue> Find() { return Get<SimpleGameMessageQueue>(); }

    int Count() const override { return static_cast<int>(queue.size()); }
    /// Keeps only the messages for which the predicate holds, in their order.
    void RemoveWhere(const std::function<bool(const GameMessagePtr&)>& keep);
    const std::deque<GameMessagePtr>& Queue() const { return queue; }

    /// A message that ends the game has been queued since the queue was last cleared.
    bool GameCompletedRcvd = false;

protected:
    void enqueue(GameMessagePtr message) override;
    GameMessagePtr dequeue() override;
    void clear() override;
    /// What an edition counts as the end of a game, inside its sequence envelope; nothing in the framework.
    virtual bool isGameEndMessage(const net::IGameMessage& /*message*/) const { return false; }

private:
    std::deque<GameMessagePtr> queue;
};

}  // namespace kvr::match
