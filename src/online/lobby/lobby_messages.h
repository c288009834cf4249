#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/accounts/platform_token.h"
#include "net/json/network_message_event.h"
#include "net/records/game_session.h"
#include "online/lobby/pending_game_metadata.h"

namespace kvr::online {

// Requests to the lobby.

/// The first message on every connection.
struct RegisterLobbyUser : net::NetworkMessageEvent {
    static void Describe(engine::Type<RegisterLobbyUser>& type);

    std::optional<core::PlatformToken> token;
    net::TextMap metadata;
};

struct GetLobbyGames : net::NetworkMessageEvent {
    static void Describe(engine::Type<GetLobbyGames>& type);
};

struct GetAllLobbyGames : net::NetworkMessageEvent {
    static void Describe(engine::Type<GetAllLobbyGames>& type);
};

struct CreateLobbyGame : net::NetworkMessageEvent {
    static void Describe(engine::Type<CreateLobbyGame>& type);

    std::optional<std::string> name;
    int numberOfAIPlayers = 0;
    int numberOfPlayers = 0;
    /// "Live" or "Casual".
    std::optional<std::string> matchType;
    /// Empty for a public game.
    std::string password;
    /// Unset, and then left out, unless the creating dialog gives them.
    std::optional<net::TextMap> PlayerMetadata;
    std::optional<net::TextMap> options;
    std::optional<std::string> game;
};

struct JoinLobbyGame : net::NetworkMessageEvent {
    static void Describe(engine::Type<JoinLobbyGame>& type);

    std::optional<core::GameID> gameID;
    /// Unset, and then left out, for a public game.
    std::optional<std::string> password;
    /// Unset, and then left out, as the lobby screen gives none.
    std::optional<net::TextMap> metadata;
    std::optional<std::string> game;
};

struct LeaveLobbyGame : net::NetworkMessageEvent {
    static void Describe(engine::Type<LeaveLobbyGame>& type);

    std::optional<core::GameID> gameID;
};

/// The host starts before every seat is filled.
struct StartLobbyGameEarly : net::NetworkMessageEvent {
    static void Describe(engine::Type<StartLobbyGameEarly>& type);

    std::optional<core::GameID> gameID;
};

struct UpdateLobbyGamePlayerMetadata : net::NetworkMessageEvent {
    static void Describe(engine::Type<UpdateLobbyGamePlayerMetadata>& type);

    std::optional<core::GameID> gameID;
    net::TextMap metadata;
};

// Answers and announcements of the lobby.

struct LobbyUserRegistered : net::NetworkMessageEvent {
    static void Describe(engine::Type<LobbyUserRegistered>& type);
};

struct LobbyGameList : net::NetworkMessageEvent {
    static void Describe(engine::Type<LobbyGameList>& type);

    std::vector<KVRPendingGameMetadata> games;
};

struct AllLobbyGameList : net::NetworkMessageEvent {
    static void Describe(engine::Type<AllLobbyGameList>& type);

    std::vector<KVRPendingGameMetadata> games;
};

struct LobbyGameAdded : net::NetworkMessageEvent {
    static void Describe(engine::Type<LobbyGameAdded>& type);

    std::optional<KVRPendingGameMetadata> gameSession;
    /// Who created it.
    std::optional<net::AccountIDUsernameMetadata> account;
};

struct LobbyGameRemoved : net::NetworkMessageEvent {
    static void Describe(engine::Type<LobbyGameRemoved>& type);

    std::optional<core::GameID> gameID;
};

struct LobbyJoined : net::NetworkMessageEvent {
    static void Describe(engine::Type<LobbyJoined>& type);

    /// As it is after the join.
    std::optional<KVRPendingGameMetadata> gameSession;
    std::optional<net::AccountIDUsernameMetadata> account;
};

struct LobbyLeft : net::NetworkMessageEvent {
    static void Describe(engine::Type<LobbyLeft>& type);

    std::optional<core::GameID> gameID;
    std::optional<net::AccountIDUsername> account;
};

/// The local player's join was refused.
struct LobbyJoinFailed : net::NetworkMessageEvent {
    static void Describe(engine::Type<LobbyJoinFailed>& type);

    /// A localization key or plain text.
    std::optional<std::string> message;
};

/// The game started on a game server, where its players join it.
struct LobbyGameStarted : net::NetworkMessageEvent {
    static void Describe(engine::Type<LobbyGameStarted>& type);

    std::optional<net::KVRGameSession> gameSession;
};

/// Nobody acts on it.
struct LobbyGamePlayerMetadataUpdated : net::NetworkMessageEvent {
    static void Describe(engine::Type<LobbyGamePlayerMetadataUpdated>& type);
};

}  // namespace kvr::online
