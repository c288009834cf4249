#pragma once

#include <memory>
#include <string>
#include <vector>

#include "match/consumer/game_message_queue.h"
#include "match/consumer/match_command_queue.h"
#include "match/consumer/match_message_consumer.h"
#include "net/records/entity_messages.h"
#include "net/records/sequence_messages.h"
#include "support/match/match_test.h"

namespace kvr::testing {

/// What the commands of `Recorded` messages have played, by entity name. A message named "hold..." keeps its command
/// running until `Released` is set.
struct PlayLog {
    std::vector<std::string> played;
    bool Released = false;
};

/// Plays an `EntityIntroduced` by writing its name into the engine's `PlayLog`.
class Recorded : public commands::Command {
public:
    explicit Recorded(std::shared_ptr<net::EntityIntroduced> message) : message(std::move(message)) {}

private:
    engine::Routine execute() override;

    std::shared_ptr<net::EntityIntroduced> message;
};

/// A match scene as the framework builds it: the game message queue on an object of its own, and the consumer with its
/// match command queue on another. `Recorded` plays introductions.
class ConsumerTest : public MatchTest {
public:
    ConsumerTest();

    /// Puts the consumer on the scene, which starts it in the next frame.
    void AddConsumer();
    static PlayLog& Log();
    const std::vector<std::string>& Played() const { return Log().played; }

    /// A message of the observed game, loose or in the sequence of that id.
    std::shared_ptr<net::EntityIntroduced> introduction(const std::string& name) const;
    std::shared_ptr<net::SequenceMessage> loose(std::shared_ptr<net::IGameMessage> message) const;
    std::shared_ptr<net::SequenceMessage> in(const core::SequenceID& id,
                                             std::shared_ptr<net::IGameMessage> message) const;
    std::shared_ptr<net::SequenceMessage> start(const core::SequenceID& id, const std::string& name) const;
    std::shared_ptr<net::SequenceMessage> stop(const core::SequenceID& id) const;
    std::shared_ptr<net::SerializedGameState> state() const;
    /// The game state in its envelope, which opens the pipeline.
    std::shared_ptr<net::SequenceMessage> opening() const { return loose(state()); }
    template <class Message>
    std::shared_ptr<Message> ofGame() const {
        auto message = std::make_shared<Message>();
        message->gameID = game;
        return message;
    }

    core::GameID game = core::GameID::New();
    engine::Ref<match::SimpleGameMessageQueue> messages;
    engine::Ref<match::MatchCommandQueue> commandQueue;
    engine::Ref<match::WuxMatchMessageConsumer> consumer;
};

}  // namespace kvr::testing
