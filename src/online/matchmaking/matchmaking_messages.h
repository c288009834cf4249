#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/guid.h"
#include "core/ids/id_kinds.h"
#include "engine/base/ordered_map.h"
#include "net/json/network_message_event.h"
#include "net/records/game_message.h"
#include "net/records/player_records.h"
#include "net/records/serialized_game_state.h"

namespace kvr::online {

// To the server.

/// Starts the play of a play-by-mail turn.
struct PlayPBMTurn : net::NetworkMessageEvent {
    static void Describe(engine::Type<PlayPBMTurn>& type);

    std::optional<core::GameID> gameID;
};

struct DismissPBMGame : net::NetworkMessageEvent {
    static void Describe(engine::Type<DismissPBMGame>& type);

    std::optional<core::GameID> gameID;
};

struct GetQueuesAccountIsIn : net::NetworkMessageEvent {
    static void Describe(engine::Type<GetQueuesAccountIsIn>& type);
};

struct LeaveSpecificQueue : net::NetworkMessageEvent {
    static void Describe(engine::Type<LeaveSpecificQueue>& type);

    std::optional<std::string> queueName;
};

struct RequestPBMFriendMatch : net::NetworkMessageEvent {
    static void Describe(engine::Type<RequestPBMFriendMatch>& type);

    std::vector<core::AccountID> participants;
    /// How many automated players.
    int ai = 0;
    int aiLevel = 0;
    bool expansion = false;
};

// From the server.

struct SpecificQueueLeft : net::NetworkMessageEvent {
    static void Describe(engine::Type<SpecificQueueLeft>& type);

    std::optional<std::string> queueName;
};

struct MatchQueuePlayerEntered : net::NetworkMessageEvent {
    static void Describe(engine::Type<MatchQueuePlayerEntered>& type);

    std::optional<core::AccountID> accountID;
};

struct QueueInformation {
    static void Describe(engine::Type<QueueInformation>& type);

    std::optional<std::string> name;
    net::TextMap options;
};

struct QueueList : net::NetworkMessageEvent {
    static void Describe(engine::Type<QueueList>& type);

    std::vector<QueueInformation> queues;
};

/// The turn of a play-by-mail game has ended on the server.
struct PBMTurnFinished : net::GameMessage {
    static void Describe(engine::Type<PBMTurnFinished>& type);
};

/// A match against friends, as the menus ask for it.
struct FriendGameRequest {
    std::vector<std::string> usernames;
    int numberOfAI = 0;
    core::Guid requestID;
};

// Answers of the game service.

/// A live game that the account may go back to.
struct ReconnectableGame {
    static void Describe(engine::Type<ReconnectableGame>& type);

    std::optional<core::GameID> gameID;
    std::vector<net::AccountIDUsername> players;
    std::optional<core::AccountID> currentlyWaitingOnPlayer;
    std::int64_t lastMove = 0;
    std::optional<std::string> gameType;
    bool expansionGame = false;
};

struct ActiveGame {
    static void Describe(engine::Type<ActiveGame>& type);

    std::optional<core::GameID> gameID;
    std::vector<net::AccountIDUsername> players;
    std::optional<core::AccountID> currentlyWaitingOnPlayer;
    std::int64_t lastMove = 0;
    std::optional<std::string> gameType;
    net::TextMap options;
};

/// An active game with its state, as a play-by-mail turn starts from it.
struct ActiveGameState : ActiveGame {
    static void Describe(engine::Type<ActiveGameState>& type);

    std::shared_ptr<net::SerializedGameState> gameState;
    /// What each player did in the turns since the account's last.
    engine::OrderedMap<core::AccountID, std::vector<net::MessagePtr>> previousTurnDisplayActions;
};

/// A game that the continue menu lists.
struct ReconnectData {
    ReconnectData() = default;
    ReconnectData(core::GameID gameID, bool myTurn, std::optional<core::AccountID> currentTurnPlayer,
                  std::int64_t minutesSinceLastPlay, std::string gameType, std::vector<net::AccountIDUsername> names,
                  net::TextMap options)
        : gameID(gameID),
          myTurn(myTurn),
          names(std::move(names)),
          currentTurnPlayer(currentTurnPlayer),
          minutesSinceLastPlay(minutesSinceLastPlay),
          gameType(std::move(gameType)),
          options(std::move(options)) {}

    core::GameID gameID;
    bool myTurn = false;
    std::vector<net::AccountIDUsername> names;
    std::optional<core::AccountID> currentTurnPlayer;
    std::int64_t minutesSinceLastPlay = 0;
    std::string gameType;
    net::TextMap options;
};

}  // namespace kvr::online
