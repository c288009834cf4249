#pragma once

#include <optional>
#include <string>

#include "core/ids/id_kinds.h"
#include "engine/base/value.h"
#include "net/records/game_message.h"
#include "net/selection/selection_messages.h"

/// The messages that control a match, outside the stream of its sequences.
namespace kvr::match {

/// Resigns one game of a match (kvr.core.match.messages.ResignGame).
struct ResignGame {
    static void Describe(engine::Type<ResignGame>& type);

    std::optional<core::GameID> gameID;
    int gameNum = 1;
};

/// Resigns the whole match (kvr.core.match.messages.outgoing.ResignMatch); on the wire it is "ResignMatch", like the
/// command that resigns.
struct ResignMatchMessage {
    static void Describe(engine::Type<ResignMatchMessage>& type);

    std::optional<core::GameID> gameID;
};

/// Asks to be connected to a game again (kvr.core.match.messages.ReconnectToGame).
struct ReconnectToGame {
    static void Describe(engine::Type<ReconnectToGame>& type);

    std::optional<core::GameID> gameID;
};

/// Asks the server to log its automated players' thinking (kvr.core.match.messages.RequestAILogging).
struct RequestAILogging {
    static void Describe(engine::Type<RequestAILogging>& type);

    std::optional<core::GameID> gameID;
};

/// A player's clock stopped, or the server paused the match (kvr.core.match.messages.GamePaused).
struct GamePaused : net::GameMessage {
    static void Describe(engine::Type<GamePaused>& type);

    std::optional<core::AccountID> accountID;
    int pauseClock = 0;
    bool forcePause = false;
};

/// The player is no longer in the game asked about (kvr.core.match.messages.PlayerNotInGame).
struct PlayerNotInGame : net::NetworkMessageEvent {
    static void Describe(engine::Type<PlayerNotInGame>& type);
};

/// The answer to an offer of choices made at once by all players, as its whole envelope.
engine::Value MultipleSimultaneousSelections(const net::SelectionMessage& offer, const net::EntityIDs& selection);

}  // namespace kvr::match
