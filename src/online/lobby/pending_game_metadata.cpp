/*
 * Describes an open lobby game to the type system and works out who sits in it. Membership is read
 * from the player list alone, and the seat count never falls below that list's length.
 */
#include "online/lobby/pending_game_metadata.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/text/format.h"

namespace kvr::online {

void KVRPendingGameMetadata::Describe(engine::Type<KVRPendingGameMetadata>& type) {
    using M = KVRPendingGameMetadata;
    // The strings are the names the fields are described by; GameId, CreatorId and GameOptions
    // differ from their members.
    type.Field("GameId", &M::GameID)
        .Field("CreatorId", &M::CreatorID)
        .Field("MaximumPlayerSessionCount", &M::MaximumPlayerSessionCount)
        .Field("AIPlayerCount", &M::AIPlayerCount)
        .Field("Name", &M::Name)
        .Field("CurrentPlayerSessionCount", &M::CurrentPlayerSessionCount)
        .Field("PlayersInGame", &M::PlayersInGame)
        .Field("AlreadyInGame", &M::AlreadyInGame)
        .Field("HasPassword", &M::HasPassword)
        .Field("MatchType", &M::MatchType)
        .Field("GameOptions", &M::Options)
        .Field("Game", &M::Game);
}

bool KVRPendingGameMetadata::IsPlayerInGame(const core::AccountID& accountID) const {
    return std::ranges::any_of(PlayersInGame, [&](const auto& player) { return player.accountID == accountID; });
}

// A count of 1 with three listed players gives 3; a count of 4 with three listed gives 4.
// AIPlayerCount is not added.
int KVRPendingGameMetadata::SeatsTaken() const {
    return std::max(CurrentPlayerSessionCount, static_cast<int>(PlayersInGame.size()));
}

// Absent ids and an absent name print as nothing. HasPassword, MatchType, Options and Game are
// left out.
std::string KVRPendingGameMetadata::ToString() const {
    std::string players;
    for (const auto& player : PlayersInGame) players += (players.empty() ? "" : ", ") + player.ToString();
    return core::Format(
        "KVRPendingGameMetadata(GameID:{0}, CreatorID:{1}, MaximumPlayerSessionCount:{2}, AIPlayerCount: {3}, "
        "Name: {4}, CurrentPlayerSessionCount: {5}, PlayersInGame: {6}, AlreadyInGame: {7})",
        GameID ? GameID->ToString() : "", CreatorID ? CreatorID->ToString() : "", MaximumPlayerSessionCount,
        AIPlayerCount, Name.value_or(""), CurrentPlayerSessionCount, players, AlreadyInGame);
}

}  // namespace kvr::online
