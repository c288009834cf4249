/*
 * Checks the records for joining and leaving game sessions and for PBM games: they go through the
 * JSON codec and back, and some are read through the interfaces that expose their game id. The
 * later tests turn to the player session and its nested game session, which are plain records
 * without an envelope. There the game id is not a member of its own but is taken from the end of
 * the session id.
 */
#include "engine/base/exceptions.h"
#include "engine/types/type_registry.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "net/records/game_session.h"
#include "net/records/pbm_messages.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace kvr::testing;

class MatchRecords : public EngineTest {
protected:
    // Runs before each test body, since reading an envelope depends on the registered types.
    MatchRecords() {
        RegisterNetTypes();
        ReflectionTypeInitializer::Initialize();
    }
};

TEST_F(MatchRecords, EachMessageIsReadAsItsClassAndWrittenBackAsItCame) {
    // Some values are chosen because a careless conversion would change them. The counter
    // "00000012" is a string whose leading zeros must survive, the join token is JSON text that
    // must stay an escaped string, and eloChange is negative. Players occur with an empty metadata
    // object and with no metadata at all, and the two must not be turned into one another.
    const struct {
        const char* name;
        const char* value;
    } rows[] = {
        {"AckMsg", R"({"counter":"00000012"})"},
        {"PingMsg", "{}"},
        {"PongMsg", "{}"},
        {"JoinGameSession",
         R"({"gameSessionID":"arn:g","playerSessionID":"p-1","token":"{\"a\":1}","metadata":{"clientVersion":"1.0"},)"
         R"("ackClientMessages":true})"},
        {"ReJoinGameSession",
         R"({"gameSessionID":"g","playerSessionID":"p","token":"t","metadata":{},"ackClientMessages":true,)"
         R"("fastReconnect":true})"},
        {"GameSessionJoined", R"({"gameSessionID":"g","playerAccountID":#2,"playerScreenName":"Oda"})"},
        {"GameSessionLeft", R"({"gameSessionID":"g","playerAccountID":#3,"playerScreenName":"Ivo"})"},
        {"JoinGameError", R"({"error":"full"})"},
        {"ServerResign", R"({"gameSessionID":"g","accountID":#1})"},
        {"LeaveWithoutResigningSession", "{}"},
        {"PBMMatchFound", R"({"gameID":#1,"playerSlots":[{"accountID":#2,"username":"Oda","metadata":{"seat":"1"}}],)"
                          R"("gameOptions":{"ai":"2"},"gameName":"Evening"})"},
        {"PBMTurnReady", R"({"gameID":#1,"players":[{"accountID":#2,"username":"Oda","metadata":{}}],"gameOptions":{},)"
                         R"("turnNumber":7,"gameName":"Evening"})"},
        {"PBMGameEnded", R"({"gameID":#1,"players":[{"accountID":#2,"username":"Oda"}]})"},
        {"PBMGameResigned", R"({"gameID":#1,"playerSlots":[],"gameOptions":{},"gameName":"Evening"})"},
        {"ResignPBMGame", R"({"gameID":#4})"},
        {"CancelPBMTurn", R"({"gameID":#4})"},
        {"ResignedFromGame", R"({"gameID":#4,"eloChange":-12,"newEloRating":1488})"},
    };
    for (const auto& row : rows) ExpectKeptAsItsClass(row.name, row.value);
}

TEST_F(MatchRecords, ARejoinIsNoJoinToTheCodecAndTheGameMessagesKnowTheirGame) {
    // The two messages share most of their members, yet an object read as JoinGameSession must not
    // pass for a ReJoinGameSession; the cast gives an empty pointer.
    EXPECT_FALSE(JSON::Deserialize(Envelope("JoinGameSession")).As<ReJoinGameSession>());
    // Read through the interface, so this fails if the class is renamed to another type or no
    // longer implements IPBMGameEnded.
    const auto ended = JSON::Deserialize(Envelope("PBMGameEnded", R"({"gameID":#5})")).As<IPBMGameEnded>();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->GetGameID(), core::GameID(GuidText(5)));
    const auto resigned = JSON::Deserialize(Envelope("ResignedFromGame", R"({"gameID":#6})")).As<IGameMessage>();
    ASSERT_TRUE(resigned);
    EXPECT_EQ(resigned->GameID(), core::GameID(GuidText(6)));
    EXPECT_EQ(JSON::ToJSON(ResignPBMGame(core::GameID(GuidText(7)))), Envelope("ResignPBMGame", R"({"gameID":#7})"));
    EXPECT_EQ(JSON::Deserialize<JoinGameError>(Envelope("JoinGameError", R"({"error":"gone"})"))->ToString(),
              "JoinGameError(gone)");
}

TEST_F(MatchRecords, APlayerSessionCarriesItsGameSessionAndTheTokenToJoinWith) {
    // The session id contains its guid in the middle of a string, where a marker would bring its
    // own quotes and break the JSON. GuidText gives the bare text instead, while CreatorId can use
    // a marker that WithGuids expands later.
    const std::string session = R"({"GameProperties":[{"Key":"LiveGame","Value":"true"}],"CreatorId":#1,)"
                                R"("GameSessionData":"[]","GameSessionId":"arn:fleet/)" +
                                GuidText(2) +
                                R"(","MaximumPlayerSessionCount":2,)"
                                R"("CurrentPlayerSessionCount":1,"Name":"n","Port":7001,"IpAddress":"10.0.0.1",)"
                                R"("DnsName":"match.invalid","Game":"g"})";
    // There is no envelope here, so the caller names the class and WithGuids has to be called by
    // hand to replace the markers.
    const auto player =
        JSON::TryDeserialize<KVRPlayerSession>(WithGuids(R"({"PlayerSessionId":"p-1","GameSession":)" + session + "}"));
    ASSERT_TRUE(player && player->GameSession);
    EXPECT_EQ(player->GameSession->GameProperties.at(0).Value, "true");
    EXPECT_EQ(player->GameSession->Port, 7001);
    // From "arn:fleet/" followed by the text of guid 2, only the guid at the end counts.
    EXPECT_EQ(player->GameSession->GameID(), core::GameID(GuidText(2)));

    const std::string payload = R"({"session":)" + session +
                                R"(,"platform_token":{"accountID":"a","timestamp":5,"signature":"s"},"rejoin":true})";
    // The comparison is on text, so the nested session must be written with its members in the
    // same order as the input. If reading fails, value() throws and the test fails there.
    EXPECT_EQ(JSON::ToJSON(JSON::TryDeserialize<URLPayload>(WithGuids(payload)).value()), WithGuids(payload));
}

TEST_F(MatchRecords, TheGameOfASessionIsTheGuidThatEndsItsId) {
    KVRGameSession session;
    session.GameSessionId = GuidText(3);
    // A bare guid with nothing in front of it is also accepted.
    EXPECT_EQ(session.GameID(), core::GameID(GuidText(3)));
    // The first two ids are too short to end in a guid. The last is long enough, but its final x
    // is no hexadecimal digit. All three must throw a FormatException and not yield an empty game
    // id.
    for (const char* bad : {"", "short", "arn:gamesession/fleet-1/0000000-0000-0000-0000-00000000000x"}) {
        session.GameSessionId = bad;
        EXPECT_THROW(session.GameID(), engine::FormatException) << bad;
    }
}

}  // namespace
}  // namespace kvr::net
