/*
 * Describes the records of a saved match for reading and writing, fills one in for a match at its
 * start, and forms the legacy file name. `SaveData` holds one `PlayerSaveData` for each account
 * and one `PlayerInfoSaveData` for each seat.
 */
#include "app/saves/save_data.h"

#include "core/text/format.h"
#include "engine/time/time.h"

namespace kvr::app {

void PlayerSaveData::Describe(engine::Type<PlayerSaveData>& type) {
    type.Field("lastState", &PlayerSaveData::lastState).Field("displayActions", &PlayerSaveData::displayActions);
}

void PlayerInfoSaveData::Describe(engine::Type<PlayerInfoSaveData>& type) {
    type.Field("accountID", &PlayerInfoSaveData::AccountID)
        .Field("screenName", &PlayerInfoSaveData::ScreenName)
        .Field("isHuman", &PlayerInfoSaveData::IsHuman)
        .Field("aiLevel", &PlayerInfoSaveData::AILevel);
}

std::string PlayerInfoSaveData::ToString() const {
    return core::Format("PlayerInfoSaveData({0},{1},{2},{3})", AccountID, ScreenName, IsHuman, AILevel);
}

// These strings are the names of the stored fields. Renaming one would cut the field off from
// saves that already exist, while the C++ member can be renamed freely.
void SaveData::Describe(engine::Type<SaveData>& type) {
    type.Field("gameID", &SaveData::gameID)
        .Field("currentState", &SaveData::currentState)
        .Field("activePlayer", &SaveData::activePlayer)
        .Field("playerStates", &SaveData::playerStates)
        .Field("turnNumber", &SaveData::turnNumber)
        .Field("lastPlayed", &SaveData::lastPlayed)
        .Field("createdAt", &SaveData::createdAt)
        .Field("orderedPlayers", &SaveData::orderedPlayers)
        .Field("scenarioKey", &SaveData::scenarioKey)
        .Field("matchType", &SaveData::matchType);
}

// `lastPlayed` is the moment of this call, whereas `createdAt` is passed in and may lie earlier.
SaveData::SaveData(core::GameID gameID, GameStatePtr startState, core::AccountID firstPlayer,
                   const std::vector<core::AccountID>& accounts, int turnNumber, std::int64_t startTime,
                   std::vector<PlayerInfoSaveData> orderedPlayers, std::string scenarioKey, std::string matchType)
    : gameID(gameID),
      currentState(std::move(startState)),
      activePlayer(firstPlayer),
      turnNumber(turnNumber),
      lastPlayed(engine::Time::LocalMilliseconds()),
      createdAt(startTime),
      orderedPlayers(std::move(orderedPlayers)),
      scenarioKey(std::move(scenarioKey)),
      matchType(std::move(matchType)) {
    // Uses the member because `startState` has been moved from. All accounts share this one state
    // object, and their lists of display actions start empty.
    for (const core::AccountID& account : accounts) playerStates.Add(account, {currentState});
}

std::string SaveData::GetLegacyFilename() const {
    return LegacySaveName(scenarioKey, gameID);
}

// Scenario "coast" and ID X give "coast-X", and an empty key gives "X". An unset key does not
// equal "", so it gives "-X".
std::string LegacySaveName(const std::optional<std::string>& scenarioKey, const core::GameID& gameID) {
    return scenarioKey == "" ? gameID.ToString() : scenarioKey.value_or("") + "-" + gameID.ToString();
}

}  // namespace kvr::app
