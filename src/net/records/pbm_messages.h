#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "net/records/game_message.h"
#include "net/records/player_records.h"

/// The messages of play-by-mail games, which are played one turn at a time.
namespace kvr::net {

struct PBMMatchFound : NetworkMessageEvent {
    static void Describe(engine::Type<PBMMatchFound>& type);

    std::optional<core::GameID> GameID;
    std::vector<AccountIDUsernameMetadata> playerSlots;
    TextMap GameOptions;
    std::string GameName;
};

/// It is the player's turn in a play-by-mail game.
struct PBMTurnReady : NetworkMessageEvent {
    static void Describe(engine::Type<PBMTurnReady>& type);

    std::optional<core::GameID> GameID;
    std::vector<AccountIDUsernameMetadata> playerSlots;
    TextMap GameOptions;
    int TurnNumber = 0;
    std::string GameName;
};

/// A message that tells of the end of a play-by-mail game.
class IPBMGameEnded {
public:
    virtual ~IPBMGameEnded() = default;
    virtual std::optional<core::GameID> GetGameID() const = 0;
};

struct PBMGameEnded : NetworkMessageEvent, IPBMGameEnded {
    static void Describe(engine::Type<PBMGameEnded>& type);

    std::optional<core::GameID> GetGameID() const override { return GameID; }

    std::optional<core::GameID> GameID;
    std::vector<AccountIDUsername> Players;
};

/// Another player resigned from a play-by-mail game.
struct PBMGameResigned : NetworkMessageEvent {
    static void Describe(engine::Type<PBMGameResigned>& type);

    std::optional<core::GameID> gameID;
    std::vector<AccountIDUsernameMetadata> playerSlots;
    TextMap gameOptions;
    std::string gameName;
};

/// Resigns the player from a play-by-mail game. It is no event, and on the match connection it has no counter.
struct ResignPBMGame {
    static void Describe(engine::Type<ResignPBMGame>& type);

    ResignPBMGame() = default;
    explicit ResignPBMGame(core::GameID gameID) : gameID(gameID) {}

    std::optional<core::GameID> gameID;
};

/// Gives up the turn being played, to leave for another game.
struct CancelPBMTurn : NetworkMessageEvent {
    static void Describe(engine::Type<CancelPBMTurn>& type);

    std::optional<core::GameID> gameID;
};

/// The player resigned, and the rating changed by this much.
struct ResignedFromGame : GameMessage {
    static void Describe(engine::Type<ResignedFromGame>& type);

    int eloChange = 0;
    int newEloRating = 0;
};

}  // namespace kvr::net
