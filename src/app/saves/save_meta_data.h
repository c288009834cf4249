#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/records/player_records.h"

namespace kvr::app {

/// What the index says of one saved match, so that menus can list it without reading its file.
struct SaveMetaData {
    static void Describe(engine::Type<SaveMetaData>& type);

    bool myTurn(const core::AccountID& account) const { return activePlayer == account; }
    /// Empty for an account that is not in the match.
    std::string NameForAccountID(const core::AccountID& account) const;
    std::string GetSaveFileName() const { return gameID.ToString(); }
    std::string GetLegacySaveFileName() const;
    std::string ToString() const;

    core::GameID gameID;
    std::optional<net::TextMap> options = {};
    std::vector<net::AccountIDUsernameMetadata> names = {};
    std::optional<core::AccountID> activePlayer = {};
    int turnNumber = 0;
    /// The times are local Unix milliseconds.
    std::int64_t createdAt = 0;
    std::int64_t lastMove = 0;
    std::int64_t lastPlayed = 0;
    std::optional<std::string> scenarioKey = {};
    std::optional<std::string> gameName = {};
    std::optional<std::string> gameResults = {};
    std::optional<std::string> matchType = {};
};

/// The index of the saved matches.
struct GameMetaData {
    static void Describe(engine::Type<GameMetaData>& type);

    /// The account ids of the four local players of offline matches.
    std::vector<core::Guid> OfflineAccounts;
    engine::OrderedMap<core::GameID, SaveMetaData> MatchData;
};

}  // namespace kvr::app
