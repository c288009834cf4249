#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "net/records/player_records.h"

namespace kvr::online {

/// An open game of the lobby, which players may join until its seats are filled.
struct KVRPendingGameMetadata {
    static void Describe(engine::Type<KVRPendingGameMetadata>& type);

    bool IsPlayerInGame(const core::AccountID& accountID) const;
    /// The seats taken: whatever the count says, the players listed are in.
    int SeatsTaken() const;
    /// Whether a seat is left.
    bool HasFreeSeat() const { return SeatsTaken() < MaximumPlayerSessionCount; }
    std::string ToString() const;

    std::optional<core::GameID> GameID;
    std::optional<core::AccountID> CreatorID;
    int MaximumPlayerSessionCount = 0;
    int AIPlayerCount = 0;
    std::optional<std::string> Name;
    int CurrentPlayerSessionCount = 0;
    /// The host first.
    std::vector<net::AccountIDUsernameMetadata> PlayersInGame;
    /// The receiving player is seated already.
    bool AlreadyInGame = false;
    bool HasPassword = false;
    /// "Live" or "Casual".
    std::optional<std::string> MatchType;
    net::TextMap Options;
    /// The client that the game belongs to.
    std::optional<std::string> Game;
};

}  // namespace kvr::online
