/*
 * Describes the records of a hosted match session and the messages for joining, leaving and
 * resigning from it, and works out which match a session hosts. The session records have no base,
 * while the messages build on NetworkMessageEvent, directly or through JoinGameSession.
 * KVRPlayerSession and URLPayload each hold an optional KVRGameSession, whose GameID() takes the
 * match id from the tail of GameSessionId.
 */
#include "net/records/game_session.h"

#include "engine/base/exceptions.h"

namespace kvr::net {

using engine::Type;

namespace {

// A GUID in its hyphenated form: 32 hex digits in groups of 8, 4, 4, 4 and 12, with 4 hyphens
// between them.
constexpr std::size_t GuidLength = 36;

}  // namespace

void KVRGameProperty::Describe(Type<KVRGameProperty>& type) {
    type.Field("Key", &KVRGameProperty::Key).Field("Value", &KVRGameProperty::Value);
}

// These names are capitalised, unlike the lower-case ones of the messages below. GameSessionData
// is described as plain text, so the player list inside it stays unparsed here.
void KVRGameSession::Describe(Type<KVRGameSession>& type) {
    type.Field("GameProperties", &KVRGameSession::GameProperties)
        .Field("CreatorId", &KVRGameSession::CreatorId)
        .Field("GameSessionData", &KVRGameSession::GameSessionData)
        .Field("GameSessionId", &KVRGameSession::GameSessionId)
        .Field("MaximumPlayerSessionCount", &KVRGameSession::MaximumPlayerSessionCount)
        .Field("CurrentPlayerSessionCount", &KVRGameSession::CurrentPlayerSessionCount)
        .Field("Name", &KVRGameSession::Name)
        .Field("Port", &KVRGameSession::Port)
        .Field("IpAddress", &KVRGameSession::IpAddress)
        .Field("DnsName", &KVRGameSession::DnsName)
        .Field("Game", &KVRGameSession::Game);
}

core::GameID KVRGameSession::GameID() const {
    // Has to come before the subtraction below: sizes are unsigned, so 35 - 36 would wrap to a
    // huge offset and substr would throw std::out_of_range rather than FormatException. An empty
    // id is refused here too.
    if (GameSessionId.size() < GuidLength)
        throw engine::FormatException("A game session id ends with a GUID: " + GameSessionId);
    // Counts from the end, so whatever precedes the GUID may have any length: an id of 50
    // characters is read from offset 14, and one of exactly 36 from offset 0. The check above
    // covers length alone; the form of the GUID is left to CreateID.
    return core::GameID::CreateID(std::string_view(GameSessionId).substr(GameSessionId.size() - GuidLength));
}

void KVRPlayerSession::Describe(Type<KVRPlayerSession>& type) {
    type.Field("PlayerSessionId", &KVRPlayerSession::PlayerSessionId)
        .Field("GameSession", &KVRPlayerSession::GameSession);
}

void URLPayload::Describe(Type<URLPayload>& type) {
    type.Field("session", &URLPayload::session)
        .Field("platform_token", &URLPayload::platform_token)
        .Field("rejoin", &URLPayload::rejoin);
}

void AckMsg::Describe(Type<AckMsg>& type) {
    type.Base<NetworkMessageEvent>().Field("counter", &AckMsg::counter);
}

void JoinGameSession::Describe(Type<JoinGameSession>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("gameSessionID", &JoinGameSession::gameSessionID)
        .Field("playerSessionID", &JoinGameSession::playerSessionID)
        .Field("token", &JoinGameSession::token)
        .Field("metadata", &JoinGameSession::metadata)
        .Field("ackClientMessages", &JoinGameSession::ackClientMessages);
}

// Takes the five join fields from JoinGameSession and adds one, so a field added to the plain join
// reaches the rejoin as well.
void ReJoinGameSession::Describe(Type<ReJoinGameSession>& type) {
    type.Base<JoinGameSession>().Field("fastReconnect", &ReJoinGameSession::fastReconnect);
}

void GameSessionJoined::Describe(Type<GameSessionJoined>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("gameSessionID", &GameSessionJoined::gameSessionID)
        .Field("playerAccountID", &GameSessionJoined::playerAccountID)
        .Field("playerScreenName", &GameSessionJoined::playerScreenName);
}

void GameSessionLeft::Describe(Type<GameSessionLeft>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("gameSessionID", &GameSessionLeft::gameSessionID)
        .Field("playerAccountID", &GameSessionLeft::playerAccountID)
        .Field("playerScreenName", &GameSessionLeft::playerScreenName);
}

void JoinGameError::Describe(Type<JoinGameError>& type) {
    type.Base<NetworkMessageEvent>().Field("error", &JoinGameError::error);
}

void ServerResign::Describe(Type<ServerResign>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("gameSessionID", &ServerResign::gameSessionID)
        .Field("accountID", &ServerResign::accountID);
}

}  // namespace kvr::net
