/*
 * Registers the fields of each lobby message by name, on top of the base that NetworkMessageEvent
 * provides. Requests come first, then the lobby's answers and announcements.
 */
#include "online/lobby/lobby_messages.h"

namespace kvr::online {

using engine::Type;
using net::NetworkMessageEvent;

void RegisterLobbyUser::Describe(Type<RegisterLobbyUser>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("token", &RegisterLobbyUser::token)
        .Field("metadata", &RegisterLobbyUser::metadata);
}

// The type alone is the request, as it adds no field to the base.
void GetLobbyGames::Describe(Type<GetLobbyGames>& type) {
    type.Base<NetworkMessageEvent>();
}

void GetAllLobbyGames::Describe(Type<GetAllLobbyGames>& type) {
    type.Base<NetworkMessageEvent>();
}

// PlayerMetadata is registered as "playerOptions", the one name here that differs from its member;
// neither can be derived from the other.
void CreateLobbyGame::Describe(Type<CreateLobbyGame>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("name", &CreateLobbyGame::name)
        .Field("numberOfAIPlayers", &CreateLobbyGame::numberOfAIPlayers)
        .Field("numberOfPlayers", &CreateLobbyGame::numberOfPlayers)
        .Field("matchType", &CreateLobbyGame::matchType)
        .Field("password", &CreateLobbyGame::password)
        .Field("playerOptions", &CreateLobbyGame::PlayerMetadata)
        .Field("options", &CreateLobbyGame::options)
        .Field("game", &CreateLobbyGame::game);
}

// A public game has an unset password here, but an empty one in CreateLobbyGame.
void JoinLobbyGame::Describe(Type<JoinLobbyGame>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("gameID", &JoinLobbyGame::gameID)
        .Field("password", &JoinLobbyGame::password)
        .Field("metadata", &JoinLobbyGame::metadata)
        .Field("game", &JoinLobbyGame::game);
}

void LeaveLobbyGame::Describe(Type<LeaveLobbyGame>& type) {
    type.Base<NetworkMessageEvent>().Field("gameID", &LeaveLobbyGame::gameID);
}

void StartLobbyGameEarly::Describe(Type<StartLobbyGameEarly>& type) {
    type.Base<NetworkMessageEvent>().Field("gameID", &StartLobbyGameEarly::gameID);
}

// The metadata is a plain map, so an empty one cannot be told from one not given, unlike in
// JoinLobbyGame.
void UpdateLobbyGamePlayerMetadata::Describe(Type<UpdateLobbyGamePlayerMetadata>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("gameID", &UpdateLobbyGamePlayerMetadata::gameID)
        .Field("metadata", &UpdateLobbyGamePlayerMetadata::metadata);
}

void LobbyUserRegistered::Describe(Type<LobbyUserRegistered>& type) {
    type.Base<NetworkMessageEvent>();
}

void LobbyGameList::Describe(Type<LobbyGameList>& type) {
    type.Base<NetworkMessageEvent>().Field("games", &LobbyGameList::games);
}

// Has the same shape as LobbyGameList but is a type of its own, so a listener for one list is not
// handed the other.
void AllLobbyGameList::Describe(Type<AllLobbyGameList>& type) {
    type.Base<NetworkMessageEvent>().Field("games", &AllLobbyGameList::games);
}

void LobbyGameAdded::Describe(Type<LobbyGameAdded>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("gameSession", &LobbyGameAdded::gameSession)
        .Field("account", &LobbyGameAdded::account);
}

void LobbyGameRemoved::Describe(Type<LobbyGameRemoved>& type) {
    type.Base<NetworkMessageEvent>().Field("gameID", &LobbyGameRemoved::gameID);
}

void LobbyJoined::Describe(Type<LobbyJoined>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("gameSession", &LobbyJoined::gameSession)
        .Field("account", &LobbyJoined::account);
}

// Carries the game's id and not its record, so a listener has to look the game up among those it
// knows.
void LobbyLeft::Describe(Type<LobbyLeft>& type) {
    type.Base<NetworkMessageEvent>().Field("gameID", &LobbyLeft::gameID).Field("account", &LobbyLeft::account);
}

// The session is a KVRGameSession, not the pending record that LobbyGameAdded and LobbyJoined
// carry.
void LobbyGameStarted::Describe(Type<LobbyGameStarted>& type) {
    type.Base<NetworkMessageEvent>().Field("gameSession", &LobbyGameStarted::gameSession);
}

// The text is optional, so whoever shows the refusal must cope with none.
void LobbyJoinFailed::Describe(Type<LobbyJoinFailed>& type) {
    type.Base<NetworkMessageEvent>().Field("message", &LobbyJoinFailed::message);
}

// Adds no field, so the type itself says only that an update happened, not whose or which.
void LobbyGamePlayerMetadataUpdated::Describe(Type<LobbyGamePlayerMetadataUpdated>& type) {
    type.Base<NetworkMessageEvent>();
}

}  // namespace kvr::online
