/*
 * Registers the fields of the index and its entries by name, and works out what an entry can tell
 * from its own data, such as a player's name or a text for logs.
 */
#include "app/saves/save_meta_data.h"

#include <algorithm>

#include "app/saves/save_data.h"
#include "core/text/format.h"
#include "core/text/strings.h"

namespace kvr::app {

void SaveMetaData::Describe(engine::Type<SaveMetaData>& type) {
    type.Field("gameID", &SaveMetaData::gameID)
        .Field("options", &SaveMetaData::options)
        .Field("names", &SaveMetaData::names)
        .Field("activePlayer", &SaveMetaData::activePlayer)
        .Field("turnNumber", &SaveMetaData::turnNumber)
        .Field("createdAt", &SaveMetaData::createdAt)
        .Field("lastMove", &SaveMetaData::lastMove)
        .Field("lastPlayed", &SaveMetaData::lastPlayed)
        .Field("scenarioKey", &SaveMetaData::scenarioKey)
        .Field("gameName", &SaveMetaData::gameName)
        .Field("gameResults", &SaveMetaData::gameResults)
        .Field("matchType", &SaveMetaData::matchType);
}

std::string SaveMetaData::NameForAccountID(const core::AccountID& account) const {
    // The search is linear and stops at the first hit, so an account listed twice answers with its
    // first name.
    const auto player = std::ranges::find(names, account, &net::AccountIDUsernameMetadata::accountID);
    return player == names.end() ? "" : player->username;
}

std::string SaveMetaData::GetLegacySaveFileName() const {
    return LegacySaveName(scenarioKey, gameID);
}

std::string SaveMetaData::ToString() const {
    std::vector<std::string> players;
    for (const auto& player : names) players.push_back(player.ToString());
    // The options and the game results are left out of this text.
    return core::Format("SaveMetaData({0},{1},{2},{3},[{4}],{5},{6},{7},{8},{9})", gameID, gameName, matchType,
                        scenarioKey, core::Strings::Join(players, ","), activePlayer, turnNumber, createdAt, lastMove,
                        lastPlayed);
}

void GameMetaData::Describe(engine::Type<GameMetaData>& type) {
    // The registered names differ from the members here: `OfflineAccounts` goes by "offlineIDs"
    // and `MatchData` by "gamesMeta". A member can be renamed freely, but its string has to stay
    // for an index already on disk to be understood.
    type.Field("offlineIDs", &GameMetaData::OfflineAccounts).Field("gamesMeta", &GameMetaData::MatchData);
}

}  // namespace kvr::app
