/*
 * Builds, describes and copies the data from which a match starts. The two `Describe` functions
 * list the fields that are written and read, and the constructors tell people from automated
 * players through `isHuman`, by which `getAccountIDs` later sorts the seats.
 */
#include "app/saves/match_init_data.h"

#include "core/text/format.h"

namespace kvr::app {

void PlayerMatchInitData::Describe(engine::Type<PlayerMatchInitData>& type) {
    type.Field("name", &PlayerMatchInitData::name)
        .Field("isHuman", &PlayerMatchInitData::isHuman)
        .Field("aiLevel", &PlayerMatchInitData::aiLevel)
        .Field("metadata", &PlayerMatchInitData::metadata)
        .Field("accountID", &PlayerMatchInitData::accountID);
}

// Leaves `isHuman` at its default of true and `aiLevel` at 0.
PlayerMatchInitData::PlayerMatchInitData(std::string name, core::AccountID accountID)
    : name(std::move(name)), accountID(accountID) {}

// Without an account a new one is made, so an automated player can be looked up by account like a
// person. The name may stay unset.
PlayerMatchInitData::PlayerMatchInitData(int aiLevel, std::optional<core::AccountID> accountID,
                                         std::optional<std::string> name)
    : name(std::move(name)), isHuman(false), aiLevel(aiLevel), accountID(accountID.value_or(core::AccountID::New())) {}

std::string PlayerMatchInitData::ToString() const {
    return core::Format("PlayerMatchInitData({0}, {1}, {2}, {3})", accountID, name, isHuman, aiLevel);
}

void MatchInitData::Describe(engine::Type<MatchInitData>& type) {
    type.Field("gameID", &MatchInitData::gameID)
        .Field("currentTurnPlayer", &MatchInitData::currentTurnPlayer)
        .Field("options", &MatchInitData::options)
        .Field("players", &MatchInitData::players)
        .Field("gameState", &MatchInitData::gameState)
        .Field("createdAt", &MatchInitData::createdAt)
        .Field("saveData", &MatchInitData::saveData);
}

// The game ID, first player, state, creation time and save are left at their defaults, so the copy
// is a new match and resumes nothing. `randomSeed` is drawn afresh when `clone` is constructed.
MatchInitData MatchInitData::Clone() const {
    MatchInitData clone;
    clone.options = options;
    clone.players = players;
    clone.deviceUniqueIdentifier = deviceUniqueIdentifier;
    return clone;
}

// An option stored as an empty string is returned as such; the default is only for a missing key.
std::string MatchInitData::ValueForOption(const std::string& key, const std::string& defaultValue) const {
    const std::string* value = options.TryGet(key);
    return value ? *value : defaultValue;
}

std::string MatchInitData::ToString() const {
    return core::Format("[MatchInitData {0} players:{1} resuming:{2}]", gameID, players.size(), gameState != nullptr);
}

std::vector<core::AccountID> MatchInitData::getAccountIDs(bool human) const {
    std::vector<core::AccountID> accounts;
    for (const PlayerMatchInitData& player : players) {
        if (player.isHuman == human) accounts.push_back(player.accountID);
    }
    return accounts;
}

}  // namespace kvr::app
