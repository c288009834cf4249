#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/accounts/platform_token.h"
#include "core/ids/id_kinds.h"
#include "net/json/network_message_event.h"
#include "net/records/player_records.h"

namespace kvr::net {

struct KVRGameProperty {
    static void Describe(engine::Type<KVRGameProperty>& type);

    std::string Key;
    std::string Value;
};

/// A match as the game server hosts it: where to reach it, and who plays.
struct KVRGameSession {
    static void Describe(engine::Type<KVRGameSession>& type);

    /// The match that the session hosts, read from the last 36 characters of its id; throws `FormatException` when
    /// those are no GUID.
    core::GameID GameID() const;

    std::vector<KVRGameProperty> GameProperties;
    std::optional<core::AccountID> CreatorId;
    /// The players as the JSON text of a list of `AccountIDUsernameMetadata`.
    std::string GameSessionData;
    std::string GameSessionId;
    int MaximumPlayerSessionCount = 0;
    int CurrentPlayerSessionCount = 0;
    std::string Name;
    int Port = 0;
    std::string IpAddress;
    std::string DnsName;
    std::string Game;
};

/// One player's seat in a game session.
struct KVRPlayerSession {
    static void Describe(engine::Type<KVRPlayerSession>& type);

    std::string PlayerSessionId;
    std::optional<KVRGameSession> GameSession;
};

/// What the game service is asked to (re)join a player to.
struct URLPayload {
    static void Describe(engine::Type<URLPayload>& type);

    std::optional<KVRGameSession> session;
    std::optional<core::PlatformToken> platform_token;
    bool rejoin = false;
};

/// Acknowledges the numbered frame whose counter it carries.
struct AckMsg : NetworkMessageEvent {
    static void Describe(engine::Type<AckMsg>& type);

    std::string counter;
};

struct PingMsg : NetworkMessageEvent {};

struct PongMsg : NetworkMessageEvent {};

struct JoinGameSession : NetworkMessageEvent {
    static void Describe(engine::Type<JoinGameSession>& type);

    std::string gameSessionID;
    std::string playerSessionID;
    /// The login token in its JSON form.
    std::string token;
    TextMap metadata;
    bool ackClientMessages = false;
};

/// Joins again after the link was cut; the server then resends what it has not seen acknowledged.
struct ReJoinGameSession : JoinGameSession {
    static void Describe(engine::Type<ReJoinGameSession>& type);

    bool fastReconnect = false;
};

struct GameSessionJoined : NetworkMessageEvent {
    static void Describe(engine::Type<GameSessionJoined>& type);

    std::string gameSessionID;
    std::optional<core::AccountID> playerAccountID;
    std::string playerScreenName;
};

struct GameSessionLeft : NetworkMessageEvent {
    static void Describe(engine::Type<GameSessionLeft>& type);

    std::string gameSessionID;
    std::optional<core::AccountID> playerAccountID;
    std::string playerScreenName;
};

struct JoinGameError : NetworkMessageEvent {
    static void Describe(engine::Type<JoinGameError>& type);

    std::string ToString() const override { return "JoinGameError(" + error + ")"; }

    std::string error;
};

struct ServerResign : NetworkMessageEvent {
    static void Describe(engine::Type<ServerResign>& type);

    std::string gameSessionID;
    std::optional<core::AccountID> accountID;
};

/// Leaves the match for now; the seat stays the player's.
struct LeaveWithoutResigningSession : NetworkMessageEvent {};

}  // namespace kvr::net
