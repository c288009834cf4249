/*
 * Exercises the commands that take a player from the menus into a live or play-by-mail match, with
 * the engine stepped by hand and with loopback servers in place of the game service and the match
 * server. A join asks the HTTP side for a player session, opens a socket to the match server,
 * sends its join envelope and, once accepted, has the match scene loaded and the socket handed to
 * the match provider. The test providers record that handover, so most checks compare what the
 * servers received with what the provider was given. The fixture keeps the model and the providers
 * on an object that outlives scene loads, while `answer`, `game` and `server` are shared state
 * that tests set before they build a command. Tests that loop over rows undo a round by disposing
 * the socket, renewing the record and going back to the menus.
 */
#include <gmock/gmock.h>

#include <limits>

#include "app/scenes/change_scene.h"
#include "app/scenes/scene_names.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/network/url.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "match/consumer/game_message_queue.h"
#include "match/model/match_model.h"
#include "match/model/match_provider.h"
#include "match/navigation/menu_navigation.h"
#include "match/online/live_match_join.h"
#include "match/online/quillan_online_match.h"
#include "match/register_types.h"
#include "match/roads/command_parser.h"
#include "match/roads/play_turn_commands.h"
#include "match/selection/choice_interfaces.h"
#include "match/selection/selection.h"
#include "net/account/account_provider.h"
#include "net/json/json.h"
#include "net/records/sequence_messages.h"
#include "support/engine/http_server.h"
#include "support/engine/test_authority.h"
#include "support/logged.h"
#include "support/match/consumer_test.h"
#include "support/match/match_server.h"
#include "support/match/online_match_test.h"
#include "support/online/online_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// What the match provider was asked to make.
struct Handed {
    // Counts handovers since this record was made. Several tests step until it reads 1, which
    // works for a second round because they put a new record in place first.
    int matches = 0;
    std::string playerSessionID;
    std::shared_ptr<net::KVRWebSocket> socket;
    // Number of frames in the socket's queue at the moment of the handover, which shows whether
    // the join command consumed the reply it waited for.
    std::size_t framesWaiting = 0;
    // Stays empty unless the provider's `attach` is set.
    engine::Ref<TestOnlineMatch> match;
};

// Takes the place of the edition's match provider and notes each request. By default no match
// object is made, so nothing reads from the socket after the handover and the test must dispose it
// itself.
class TestMatchProvider : public MatchProvider {
public:
    static void Describe(engine::Type<TestMatchProvider>& type) { type.Base<MatchProvider>(); }

    std::string SceneFor(const core::ScenarioID&) override { return app::SceneNames::Playmat; }
    // Noting the game here lets a test tell which of the two overloads chose the scene: the
    // scenario overload leaves `foundGames` untouched.
    std::string SceneFor(const net::MatchFound& found) override {
        foundGames.push_back(found.GameID);
        return sceneOfFound;
    }
    void CreateOnlineLobbyMatch(std::shared_ptr<net::KVRGameSession> gameSession, const std::string& playerSessionID,
                                const std::optional<core::AccountID>& accountID,
                                std::shared_ptr<net::KVRWebSocket> socket,
                                std::shared_ptr<net::SerializedGameState>) override {
        // The count and the callback come before a match object exists, so `created` observes the
        // world exactly as it is when the provider is called.
        ++handed->matches;
        if (created) created();
        handed->playerSessionID = playerSessionID;
        // Has to be read before Configure, because a configured match works on the same socket and
        // may take frames off its queue.
        handed->framesWaiting = socket->MessageQueue().Count();
        if (attach) {
            const engine::Ref<TestOnlineMatch> match = NewMatch();
            // The socket is copied here, not moved, since the record below still needs it. The
            // session is not used again and can be moved.
            match->Configure(std::move(gameSession), playerSessionID, accountID, socket, nullptr);
            handed->match = match;
        }
        // The record shares ownership of the socket, so it stays alive for the test to inspect
        // after the command is gone.
        handed->socket = std::move(socket);
    }

    /// The edition's match, on an object of the match scene.
    static engine::Ref<TestOnlineMatch> NewMatch() {
        // The holder is created in whatever scene is active at the call, so the match belongs to
        // that scene and not to the keeper object of the fixture.
        const engine::Ref<engine::SceneObject> holder = engine::SceneObject::Create("Online match");
        holder->tag = "FastFind";
        return holder->AddComponent<TestOnlineMatch>();
    }

    // False leaves the provider a mere recorder; LiveRoad sets it so that a match really runs on
    // the socket.
    bool attach = false;
    /// Called as the match is made.
    std::function<void()> created;
    /// The scene for a match that is found, and the games it was asked for.
    std::string sceneOfFound = app::SceneNames::Playmat;
    // Games are optional because the announcement's own field is. An empty list means that no
    // scene was looked up by a found match.
    std::vector<std::optional<core::GameID>> foundGames;

    // Held by pointer so that a test can begin a new round by assigning a fresh record, without
    // clearing field by field.
    std::shared_ptr<Handed> handed = std::make_shared<Handed>();
};

/// What the offline match provider was asked to start.
class TestOfflineProvider : public WuxOfflineMatchProvider {
public:
    static void Describe(engine::Type<TestOfflineProvider>& type) { type.Base<WuxOfflineMatchProvider>(); }

    // Records the request without starting anything, so a play-by-mail test can examine the
    // complete start data afterwards.
    void CreateMatch(std::shared_ptr<app::MatchInitData> matchInitData) override { started.push_back(matchInitData); }

    std::vector<std::shared_ptr<app::MatchInitData>> started;
};

// Gives the join a player level that the test controls. A level of 7 goes out as
// "AccountLevel":"7", and an empty one as "-1".
struct Level : IProgressionHook {
    void MatchStarted() override {}
    std::optional<int> CurrentLevel() override { return level; }
    std::optional<int> level;
};

/// The menus, with the game service and a match server on loopback, and the objects that outlive scene loads.
class Join : public OnlineTest {
protected:
    // Order matters here: types are registered before components of those types are added, and the
    // Playmat scene is written and the engine launched before any object is created.
    Join() {
        match::RegisterTypes();
        engine::Types::Register<TestMatchProvider, TestOfflineProvider, TestOnlineMatch>();
        WriteAsset("scenes/Playmat.json", R"({"children": [{"use": "templates/pools"}, {"name": "Board"}]})");
        // The HTTP server uses a certificate issued by `authority`, so the client is launched with
        // that authority's trust; a match server started with `secure` gets its certificate from
        // the same place.
        LaunchOnline("GameURL = " + http.Url(), authority.Trusted());
        MenuNavigation::SetProgression(level);
        const engine::Ref<engine::SceneObject> keeper = NewObject("Keeper");
        // A join replaces the menus with the match scene. Without this the model, the message
        // queue and both providers would go with the menus before the handover.
        keeper->KeepAcrossScenes();
        model = keeper->AddComponent<MatchModel>();
        // Becomes the path of a join's socket, "/Match-Path", and in lower case the client of a
        // retried play-turn request, "client=match-path".
        model->socketGameID = "Match-Path";
        keeper->AddComponent<SimpleGameMessageQueue>();
        keeper->AddComponent<CommandParser>();
        provider = keeper->AddComponent<TestMatchProvider>();
        offline = keeper->AddComponent<TestOfflineProvider>();
        Step();
    }

    // Must run before Session or JoinWith, which read the port of the running server. Calling it
    // again replaces the earlier server. The options are taken by value so that the TLS settings
    // can be added.
    void Serve(LoopbackMatchServer::Options options = {}, bool secure = false) {
        if (secure) options.tls = ServerTls{authority.Issue()};
        server.emplace(std::move(options));
    }

    /// A session on the match server: over ws:// unless `secure`.
    std::shared_ptr<net::KVRGameSession> Session(bool secure = false) const {
        // The game is identified by the last part of the session id, so `game` has to be set
        // before this is called; changing it later does not alter a session already made.
        auto session = std::make_shared<net::KVRGameSession>();
        session->GameSessionId = "arn:session/fleet/" + game.ToString();
        session->MaximumPlayerSessionCount = 2;
        session->IpAddress = "127.0.0.1";
        session->Port = server->Port();
        if (!secure) session->GameProperties = {{"Secure", "false"}};
        return session;
    }

    // The id is put into the JSON without escaping, so it must hold no quotes or backslashes. An
    // empty id gives {"PlayerSessionId":""}, which is a seat without an id and not a missing
    // field.
    static HttpAnswer Seat(const std::string& id = "player-1") {
        return HttpAnswer{.body = R"({"PlayerSessionId":")" + id + R"("})"};
    }

    // Also replaces `answer` for every later request, so a test that wants a different reply to
    // the retry must assign `answer` after this call. A refused join with the default count of 4
    // ends in ActivationFailure, whereas one with MaxRetries goes on to a play-turn request.
    std::shared_ptr<JoinOnlineMatchCommand> JoinWith(HttpAnswer seat, int retries = 4, bool secure = false) {
        answer = [seat](const ReceivedRequest&) { return seat; };
        return std::make_shared<JoinOnlineMatchCommand>(Session(secure), false, core::ScenarioID::New().ToString(),
                                                        retries);
    }

    // The status carries its error as an exception pointer, so the text is reached by throwing it
    // again. A status without an exception gives an empty string, which never matches an expected
    // error text.
    static std::string Message(const core::ErrorInfo& status) {
        try {
            if (status.Exception) std::rethrow_exception(status.Exception);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }

    // Declared ahead of `http` because members are initialised in order and the server's
    // certificate is issued from here.
    TestAuthority authority;
    // Must come before `http`, whose handler calls it: it exists before the first request can
    // arrive and, as members are destroyed in reverse, outlasts the server.
    std::function<HttpAnswer(const ReceivedRequest&)> answer = [](const ReceivedRequest&) { return Seat(); };
    // The handler looks `answer` up at each request, so assigning a new function takes effect from
    // the next request on without restarting the server.
    HttpServer http{[this](const ReceivedRequest& request) { return answer(request); }, ServerTls{authority.Issue()}};
    std::optional<LoopbackMatchServer> server;
    std::shared_ptr<Level> level = std::make_shared<Level>();
    engine::Ref<MatchModel> model;
    engine::Ref<TestMatchProvider> provider;
    engine::Ref<TestOfflineProvider> offline;
    core::GameID game = core::GameID::New();
};

TEST(LiveMatchAddress, PlainSessionsUseTheIPAddressAndSecureOnesTheDnsNameWhenThereIsOne) {
    net::KVRGameSession session;
    session.IpAddress = "10.0.0.1";
    session.Port = 7000;
    // A session that says nothing about security counts as secure, and the IP address stands in
    // for the missing DNS name.
    EXPECT_EQ(LiveMatchAddress::For(session, "path"), "wss://10.0.0.1:7000/path");
    session.DnsName = "match.example";
    EXPECT_EQ(LiveMatchAddress::For(session, "path"), "wss://match.example:7000/path");
    session.GameProperties = {{"Secure", "true"}};
    EXPECT_EQ(LiveMatchAddress::For(session, "path"), "wss://match.example:7000/path");
    session.GameProperties = {{"Other", "x"}, {"Secure", "false"}};
    // With "Secure" set to "false" the address falls back to the IP although a DNS name is
    // present, and the property is found although it is not the first in the list.
    EXPECT_EQ(LiveMatchAddress::For(session, "path"), "ws://10.0.0.1:7000/path");
}

TEST_F(Join, AnAcceptedJoinHandsTheSocketWithItsFirstFrameToTheMatchSceneOverEitherScheme) {
    for (const bool secure : {false, true}) {
        // A match found for the game the model holds would be ignored in the menus.
        game = core::GameID::New();
        Serve({}, secure);
        // Queued before the join so that the acceptance is ready when the client connects; it is
        // also the frame the handover check counts.
        server->Queue(R"({"name":"GameSessionJoined","value":{"gameSessionID":"s"}})");
        // The level varies with the scheme so that one loop covers both a known and an unknown
        // level.
        level->level = secure ? std::optional<int>(7) : std::nullopt;
        const auto join = JoinWith(Seat(), 0, secure);
        ASSERT_TRUE(RunToEnd(join));
        EXPECT_TRUE(join->Status().Succeeded()) << Message(join->Status());
        // The join may end before the match is made, since the scene still has to load, so the
        // handover is awaited by stepping.
        ASSERT_TRUE(StepUntil([&] { return provider->handed->matches == 1; })) << secure;
        EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::Playmat);
        EXPECT_EQ(model->GameID, game);
        EXPECT_EQ(provider->handed->playerSessionID, "player-1");
        // The command has to look at this frame to know it was accepted, yet must leave it in the
        // queue, or the match would miss the first message of the game.
        EXPECT_EQ(provider->handed->framesWaiting, 1) << "the first frame is left for the match";

        const ReceivedRequest request = http.Requests().back();
        // The id goes as it stands.
        EXPECT_EQ(request.target, "/createplayersession?gameSessionID=arn:session/fleet/" + game.ToString());
        EXPECT_TRUE(request.headers.Find("kvr_platform_token"));
        // The exact list also proves that a single connection was made, with no second attempt.
        EXPECT_THAT(server->Targets(), ElementsAre("/Match-Path"));
        const std::string sent = server->Bare().at(0);
        EXPECT_EQ(EnvelopeName(sent), "JoinGameSession");
        EXPECT_THAT(sent, HasSubstr(secure ? R"("AccountLevel":"7")" : R"("AccountLevel":"-1")"));
        EXPECT_THAT(sent, HasSubstr(R"("playerSessionID":"player-1")"));
        // The socket's transport gives up on a connect no sooner than the match's own reconnect window.
        EXPECT_GT(provider->handed->socket->Options().connectTimeout,
                  std::chrono::milliseconds(QuillanOnlineMatch::MAX_RECONNECT_MILLISECONDS));

        // Nothing else closes the socket, as the provider made no match. The new record, the
        // return to the menus and the removal of the server then give the second scheme the same
        // starting point as the first.
        provider->handed->socket->Dispose();
        provider->handed = std::make_shared<Handed>();
        ASSERT_TRUE(RunToEnd(std::make_shared<app::ChangeScene>(app::SceneNames::Menus, true)));
        server.reset();
    }
}

TEST_F(Join, AJoinThatCannotBeMadeFailsWithTheActivationFailure) {
    // Each row combines a reply of the HTTP service with a behaviour of the match server. Fields
    // left out keep their defaults: no cut, not an error of the service, no socket.
    const struct Row {
        const char* name;
        HttpAnswer seat;
        LoopbackMatchServer::Options server;
        // Cuts every connection once the server has read the join, so the client is by then
        // waiting for its reply.
        bool cut = false;
        // Such a row keeps the error of the request itself, so the code 500 and the activation
        // text are not demanded of it.
        bool ofTheService = false;
        /// What becomes of the socket: none is made, it stays with the command, or it is let go.
        enum { None, Kept, LetGo } socket = None;
    } rows[] = {
        {"an error of the service", HttpAnswer{.status = 503}, {}, false, true},
        {"an empty answer", HttpAnswer{}, {}},
        {"an answer that does not read", HttpAnswer{.body = "{not json"}, {}},
        {"an answer that names no player session", HttpAnswer{.body = "null"}, {}},
        {"a refused join",
         Seat(),
         {.greeting = R"(00000000{"name":"JoinGameError","value":{}})"},
         false,
         false,
         Row::Kept},
        {"a close before any frame", Seat(), {}, true, false, Row::Kept},
        {"a server that never answers", Seat(), {.stallFrom = 1}, false, false, Row::LetGo},
        {"a server that opens and then says nothing", Seat(), {.muteFrom = 1}, false, false, Row::LetGo},
    };
    for (const auto& row : rows) {
        // The server runs for the HTTP failures too, so that a missing socket is due to the
        // missing seat and not to an unreachable address.
        Serve(row.server);
        const auto join = JoinWith(row.seat);
        const engine::RoutineHandle running = Start(join);
        if (row.cut) {
            // Cutting earlier could hit the connection attempt instead of the wait for the first
            // frame, which is a different failure.
            ASSERT_TRUE(WaitFor([&] { return server->Joins() == 1; })) << row.name;
            server->CutAll();
        }
        if (row.server.stallFrom == 1 || row.server.muteFrom == 1) {
            // Only the hand clock ends this wait.
            ASSERT_TRUE(WaitFor([&] { return server->Connections() == 1; })) << row.name;
            Step(60);
            // Brackets the timeout: the command has to survive the first 60 and then end within a
            // further 31.
            EXPECT_FALSE(running->IsDone()) << row.name;
            ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 31)) << row.name;
        }
        ASSERT_TRUE(WaitFor([&] { return running->IsDone(); })) << row.name;
        ASSERT_TRUE(join->Status().Failed()) << row.name;
        if (!row.ofTheService) {
            EXPECT_EQ(join->Status().Code, 500) << row.name;
            EXPECT_EQ(Message(join->Status()), JoinOnlineMatchCommand::ActivationFailure) << row.name;
        }
        EXPECT_EQ(provider->handed->matches, 0) << row.name;
        ASSERT_EQ(join->Socket() != nullptr, row.socket != Row::None) << row.name;
        // A refusal or a close leaves the socket with the command, undisposed, whereas a wait that
        // runs out disposes it, as the server might still answer later.
        if (join->Socket()) EXPECT_EQ(join->Socket()->Disposed(), row.socket == Row::LetGo) << row.name;
        // Drops what this row logged, so that it cannot be mistaken for entries of the next one.
        Logged::TakeAll();
        server.reset();
    }
}

TEST_F(Join, AFailedRequestIsTriedAgainThroughThePlayTurnRequestWithTheNextRetryCount) {
    Serve();
    // The two request kinds get different errors, 400 for the seat and 502 for the play turn, so
    // the first failure starts the retry and the second ends it.
    answer = [](const ReceivedRequest& request) {
        return request.target.starts_with("/createplayersession") ? HttpAnswer{.status = 400}
                                                                  : HttpAnswer{.status = 502};
    };
    const auto join = std::make_shared<JoinOnlineMatchCommand>(Session(), false, "", 3);
    const engine::RoutineHandle running = Start(join);
    // The request count alone would show that the request was sent; the changed status shows that
    // its failure was taken in, so the delay is measured from there.
    ASSERT_TRUE(WaitFor([&] { return http.Requests().size() == 1 && !join->Status().Succeeded(); }));
    // Together with the next step this brackets the delay of 5 seconds: nothing yet at 4.5, and
    // the second request by 5.5.
    StepFor(4.5f);
    EXPECT_EQ(http.Requests().size(), 1) << "a refused request is tried again after 5 seconds";
    StepFor(1);
    ASSERT_TRUE(WaitFor([&] { return running->IsDone(); }));
    // Exactly two requests: the failed play turn is not followed by a third.
    ASSERT_EQ(http.Requests().size(), 2);
    EXPECT_EQ(http.Requests()[1].target, "/playturn?gameID=" + game.ToString() + "&client=match-path");
    EXPECT_TRUE(join->Status().Failed()) << "the retry's status is the join's";
}

TEST_F(Join, ARefusedJoinIsTriedAgainThroughThePlayTurnRequestUpToTheLastRetry) {
    Serve({.greeting = R"(00000000{"name":"JoinGameError","value":{}})"});
    // JoinWith installs a reply for all requests, so the finer handler below has to be assigned
    // after it and before the join starts.
    const auto join = JoinWith(Seat(), JoinOnlineMatchCommand::MaxRetries);
    answer = [](const ReceivedRequest& request) {
        return request.target.starts_with("/createplayersession") ? Seat() : HttpAnswer{.status = 502};
    };
    const engine::RoutineHandle running = Start(join);
    ASSERT_TRUE(WaitFor([&] { return running->IsDone(); }));
    // Here the seat is granted and the match server refuses, yet the retry goes the same way as
    // after a failed HTTP request: one seat request, then one play-turn request.
    ASSERT_EQ(http.Requests().size(), 2);
    EXPECT_THAT(http.Requests()[1].target, ::testing::StartsWith("/playturn?gameID="));
    Logged::TakeAll();
}

TEST_F(Join, ASeatWithoutAnIdIsStillJoinedAndItsRefusalTriedAgain) {
    // The server reads the join before it refuses it.
    Serve({.admit = [](const std::string&) { return std::optional<std::string>(); }});
    // The empty id must not be taken for a failed seat request; the join is expected to go on to
    // the match server with it.
    const auto join = JoinWith(Seat(""), JoinOnlineMatchCommand::MaxRetries);
    answer = [](const ReceivedRequest& request) {
        return request.target.starts_with("/createplayersession") ? Seat("") : HttpAnswer{.status = 502};
    };
    ASSERT_TRUE(RunToEnd(join));
    // One envelope shows that the client really sent its join before being refused, with the empty
    // id carried along unchanged.
    ASSERT_EQ(server->Bare().size(), 1U);
    EXPECT_EQ(EnvelopeName(server->Bare().at(0)), "JoinGameSession");
    EXPECT_THAT(server->Bare().at(0), HasSubstr(R"("playerSessionID":"")"));
    ASSERT_EQ(http.Requests().size(), 2);
    EXPECT_THAT(http.Requests()[1].target, ::testing::StartsWith("/playturn?gameID="));
    EXPECT_TRUE(join->Status().Failed()) << "the retry's status is the join's";
    // ActivationFailure would mean that the refusal was final; the retry's own error has to
    // replace it.
    EXPECT_NE(Message(join->Status()), JoinOnlineMatchCommand::ActivationFailure);
    Logged::TakeAll();
}

TEST_F(Join, ARefusedJoinWhoseRetryNamesNoGameFailsWithTheErrorOfTheRead) {
    Serve({.greeting = R"(00000000{"name":"JoinGameError","value":{}})"});
    const auto session = Session();
    // The retry needs the game, which is read from the end of this id. "no-game" cannot be read as
    // one, while the seat request uses the id as text and still succeeds.
    session->GameSessionId = "arn:session/fleet/no-game";
    // A count of 0 leaves retries open, so the failure comes from the unreadable game and not from
    // having used them up.
    const auto join = std::make_shared<JoinOnlineMatchCommand>(session, false, "", 0);
    ASSERT_TRUE(RunToEnd(join));
    ASSERT_TRUE(join->Status().Failed());
    // The expected text is obtained by provoking the same read error, so the test does not depend
    // on its wording.
    std::string read;
    try {
        (void)session->GameID();
    } catch (const std::exception& error) {
        read = error.what();
    }
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(Message(join->Status()), read);
    EXPECT_NE(join->Status().Code, 500);
    EXPECT_EQ(Logged::Take("The join cannot be tried again"), 1);
    // The one request is the seat's; the error arises while the retry is being prepared, before
    // anything is sent.
    EXPECT_EQ(http.Requests().size(), 1) << "no play-turn request";
    EXPECT_EQ(provider->handed->matches, 0);
}

TEST_F(Join, AReconnectRejoinsWithTheSeatItHasAtTheMatchsPath) {
    // Crosses the scheme with whether the model still knows its match, because the socket's path
    // depends on both.
    const std::pair<bool, bool> rows[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const auto& [secure, known] : rows) {
        SCOPED_TRACE(std::string(secure ? "secure" : "plain") + (known ? ", known" : ", forgotten"));
        game = core::GameID::New();
        Serve({}, secure);
        server->Queue(R"({"name":"GameSessionJoined","value":{"gameSessionID":"s"}})");
        // Differs from `game`, the one in the seat's session id, so the path reveals where it was
        // taken from. A plain reconnect goes to "/" plus `shown` when the model knows its match
        // and to "/" plus `game` when it does not.
        const core::GameID shown = core::GameID::New();
        if (known) {
            model->ConfigureMatch(shown, net::MatchType::PBM);
        } else {
            // Both calls are needed for a forgotten match in this test, as the game id is cleared
            // separately from the rest.
            model->Uninitialize();
            model->GameID.reset();
        }
        auto seat = std::make_shared<net::KVRPlayerSession>();
        seat->PlayerSessionId = "player-2";
        seat->GameSession = *Session(secure);
        const auto reconnect = std::make_shared<ReconnectToLiveMatchCommand>(seat, core::ScenarioID::New().ToString());
        ASSERT_TRUE(RunToEnd(reconnect));
        EXPECT_TRUE(reconnect->Status().Succeeded());
        // Over TLS the path is the join's; without, the game's, and the seat's when the model has forgotten its match.
        EXPECT_THAT(server->Targets(),
                    ElementsAre(secure ? std::string("/Match-Path") : "/" + (known ? shown : game).ToString()));
        // A reconnect announces itself under another envelope name than a join and uses the seat's
        // id without asking for a new one.
        EXPECT_EQ(EnvelopeName(server->Bare().at(0)), "ReJoinGameSession");
        EXPECT_THAT(server->Bare().at(0), HasSubstr(R"("fastReconnect":false)"));
        ASSERT_TRUE(StepUntil([&] { return provider->handed->matches == 1; }));
        EXPECT_GT(provider->handed->socket->Options().connectTimeout,
                  std::chrono::milliseconds(QuillanOnlineMatch::MAX_RECONNECT_MILLISECONDS));
        provider->handed->socket->Dispose();
        provider->handed = std::make_shared<Handed>();
        ASSERT_TRUE(RunToEnd(std::make_shared<app::ChangeScene>(app::SceneNames::Menus, true)));
        server.reset();
    }
}

TEST_F(Join, AReconnectSendsThePlayersOwnMetadataOrElseTheClients) {
    const core::AccountID me = core::AccountID::New();
    // The player's own seat is found by this account id among the seats of the session, so it has
    // to be known before the command runs.
    net::AccountProvider::Find()->Initialize({.Username = "ana", .AccountID = me});
    // The seat's own map goes out as it stands, an empty one too; a seat that names none gets the client's.
    const struct {
        std::string own, sent;
    } rows[] = {{R"(,"metadata":{"seat":"2"})", R"("metadata":{"seat":"2"})"},
                {R"(,"metadata":{})", R"("metadata":{})"},
                {R"(,"metadata":null)", R"("clientVersion":")"},
                {"", R"("clientVersion":")"}};
    // For the first row `own` adds ,"metadata":{"seat":"2"} to the player's entry, and the
    // envelope must hold that map. For null or no metadata the client's map is sent, recognised by
    // its "clientVersion" key.
    for (const auto& [own, sent] : rows) {
        game = core::GameID::New();
        Serve();
        server->Queue(R"({"name":"GameSessionJoined","value":{"gameSessionID":"s"}})");
        auto seat = std::make_shared<net::KVRPlayerSession>();
        seat->PlayerSessionId = "player-2";
        seat->GameSession = *Session();
        // The other player's seat comes first and has metadata of its own, so a command that took
        // the first entry would send seat "1" and fail the check.
        seat->GameSession->GameSessionData = R"([{"accountID":")" + core::AccountID::New().ToString() +
                                             R"(","username":"bo","metadata":{"seat":"1"}},{"accountID":")" +
                                             me.ToString() + R"(","username":"ana")" + own + "}]";
        ASSERT_TRUE(RunToEnd(std::make_shared<ReconnectToLiveMatchCommand>(seat, core::ScenarioID::New().ToString())));
        EXPECT_THAT(server->Bare().at(0), HasSubstr(sent)) << own;
        ASSERT_TRUE(StepUntil([&] { return provider->handed->matches == 1; }));
        EXPECT_GT(provider->handed->socket->Options().connectTimeout,
                  std::chrono::milliseconds(QuillanOnlineMatch::MAX_RECONNECT_MILLISECONDS));
        provider->handed->socket->Dispose();
        provider->handed = std::make_shared<Handed>();
        ASSERT_TRUE(RunToEnd(std::make_shared<app::ChangeScene>(app::SceneNames::Menus, true)));
        server.reset();
    }
}

TEST_F(Join, AReconnectWhoseSeatsAreJSONButNoListOfSeatsFailsAndOneThatIsNoJSONSendsTheClients) {
    const core::AccountID me = core::AccountID::New();
    net::AccountProvider::Find()->Initialize({.Username = "ana", .AccountID = me});
    // A seat that reads well and carries metadata; it makes the last row show that one bad entry
    // spoils the whole list.
    const std::string mine = R"({"accountID":")" + me.ToString() + R"(","metadata":{"seat":"2"}})";
    // `sent` tells whether the reconnect goes ahead with the client's metadata. Text that is no
    // JSON does, while valid JSON of the wrong shape, such as 7, fails the command.
    const struct {
        const char* name;
        std::string seats;
        bool sent;
    } rows[] = {
        {"no JSON", "not json", true},
        // An object where the list is due reads as a list without seats.
        {"an object", "{}", true},
        {"a number", "7", false},
        {"another's seat that does not read", R"([{"accountID":"bad-id","metadata":{"seat":"1"}},)" + mine + "]",
         false},
    };
    for (const auto& row : rows) {
        game = core::GameID::New();
        Serve();
        server->Queue(R"({"name":"GameSessionJoined","value":{"gameSessionID":"s"}})");
        auto seat = std::make_shared<net::KVRPlayerSession>();
        seat->PlayerSessionId = "player-2";
        seat->GameSession = *Session();
        seat->GameSession->GameSessionData = row.seats;
        const auto reconnect = std::make_shared<ReconnectToLiveMatchCommand>(seat, core::ScenarioID::New().ToString());
        ASSERT_TRUE(RunToEnd(reconnect)) << row.name;
        // The same flag decides the status and the branch below, as a reconnect that goes ahead
        // here is also accepted by the server.
        EXPECT_EQ(reconnect->Status().Succeeded(), row.sent) << row.name;
        if (row.sent) {
            ASSERT_TRUE(WaitFor([&] { return !server->Bare().empty(); })) << row.name;
            EXPECT_THAT(server->Bare().at(0), HasSubstr(R"("clientVersion":")")) << row.name;
            ASSERT_TRUE(StepUntil([&] { return provider->handed->matches == 1; })) << row.name;
            provider->handed->socket->Dispose();
            provider->handed = std::make_shared<Handed>();
            ASSERT_TRUE(RunToEnd(std::make_shared<app::ChangeScene>(app::SceneNames::Menus, true)));
        } else {
            // The seats are read before the socket is opened, so a failure leaves no trace on the
            // match server. There is then no handover to undo, and the scene is still the menus.
            EXPECT_TRUE(server->Targets().empty()) << row.name;
            EXPECT_EQ(Logged::Take("do not read"), 1) << row.name;
        }
        server.reset();
    }
}

TEST_F(Join, ARefusedReconnectFailsWithoutARetryAndKeepsItsSocket) {
    Serve({.greeting = R"(00000000{"name":"JoinGameError","value":{}})"});
    auto seat = std::make_shared<net::KVRPlayerSession>();
    seat->PlayerSessionId = "player-2";
    seat->GameSession = *Session();
    // The command takes no retry count, in contrast to a join, so a refusal is its final result.
    const auto reconnect = std::make_shared<ReconnectToLiveMatchCommand>(seat, "");
    ASSERT_TRUE(RunToEnd(reconnect));
    EXPECT_EQ(reconnect->Status().Code, 500);
    EXPECT_EQ(Message(reconnect->Status()), JoinOnlineMatchCommand::ActivationFailure);
    ASSERT_TRUE(reconnect->Socket());
    // Same ownership as after a refused join: the command still holds the socket and has not
    // disposed it.
    EXPECT_FALSE(reconnect->Socket()->Disposed());
    // No request at all: neither a new seat nor a play-turn retry is asked for.
    EXPECT_TRUE(http.Requests().empty());
    EXPECT_EQ(provider->handed->matches, 0);
}

TEST_F(Join, APlainReconnectThatNeitherTheModelNorTheSeatNamesAMatchForFailsWithoutASocket) {
    Serve();
    // Removes the first source of the path, the model's match; the unreadable session id below
    // removes the second. The session is plain, as over TLS the path would come from the model's
    // `socketGameID`.
    model->Uninitialize();
    model->GameID.reset();
    auto seat = std::make_shared<net::KVRPlayerSession>();
    seat->PlayerSessionId = "player-2";
    seat->GameSession = *Session();
    seat->GameSession->GameSessionId = "arn:session/fleet/no-game";
    const auto reconnect = std::make_shared<ReconnectToLiveMatchCommand>(seat, "");
    ASSERT_TRUE(RunToEnd(reconnect));
    ASSERT_TRUE(reconnect->Status().Failed());
    EXPECT_EQ(reconnect->Status().Code, 500);
    EXPECT_EQ(Logged::Take("no game to reconnect to"), 1);
    // The path is worked out before a socket is made, so there is nothing to dispose on this
    // failure.
    EXPECT_FALSE(reconnect->Socket());
    EXPECT_TRUE(server->Targets().empty()) << "no address that names no match";
}

TEST_F(Join, WithoutAMatchModelNeitherTheJoinNorItsRetryNorTheReconnectReachesTheMatchServer) {
    Serve();
    // Turning off the scene object hides the model from lookups without destroying it. The other
    // components of the keeper are on the same object and go inactive with it.
    model->sceneObject().SetActive(false);
    const auto seat = std::make_shared<net::KVRPlayerSession>();
    seat->PlayerSessionId = "player-2";
    seat->GameSession = *Session();
    // The first join gets its seat; the second's request fails, which would make the retry.
    auto refused = Session();
    refused->GameSessionId = "arn:session/fleet/" + core::GameID::New().ToString();
    // The refused session has a game of its own, so the end of the request target tells the two
    // joins apart. The id is captured by copy and does not depend on the session's lifetime.
    answer = [id = refused->GameSessionId](const ReceivedRequest& request) {
        return request.target.ends_with(id) ? HttpAnswer{.status = 502} : Seat();
    };
    // The three commands need the model at different points: after the seat is granted, when a
    // retry is built, and at the start of a reconnect. The count of 0 for the second makes sure
    // that a retry would be due.
    const std::vector<commands::FailableCommandPtr> steps = {
        std::make_shared<JoinOnlineMatchCommand>(Session(), false, "", 4),
        std::make_shared<JoinOnlineMatchCommand>(refused, false, "", 0),
        std::make_shared<ReconnectToLiveMatchCommand>(seat, "")};
    for (const commands::FailableCommandPtr& step : steps) {
        ASSERT_TRUE(RunToEnd(step));
        // The same lookup error is expected from each, including the second join, whose 502 is
        // replaced by the error met while preparing its retry.
        EXPECT_THAT(Message(step->Status()), HasSubstr("Could not find")) << step->ToString();
    }
    EXPECT_TRUE(server->Targets().empty());
    EXPECT_TRUE(std::ranges::none_of(http.Requests(), [](const ReceivedRequest& request) {
        return request.target.starts_with("/playturn");
    })) << "a retry without the model's client is none";
}

TEST_F(Join, AsksForTheSeatWithTheSessionIdAsItStandsSaveWhatWouldEndTheParameter) {
    Serve();
    answer = [](const ReceivedRequest&) { return HttpAnswer{.status = 404}; };
    auto session = Session();
    // Holds the characters that would break the query: & becomes %26, = %3D, # %23, the space %20
    // and % itself %25. The colon and the slashes stay as they are.
    session->GameSessionId = "arn:session/fleet&admin=1#x %/" + game.ToString();
    const auto join = std::make_shared<JoinOnlineMatchCommand>(session, false, "", 0);
    ASSERT_TRUE(RunToEnd(join));
    EXPECT_FALSE(join->Status().Succeeded());
    ASSERT_FALSE(http.Requests().empty());
    // Looks at the first request alone, since the 404 leaves room for a retry that would add
    // another.
    EXPECT_EQ(http.Requests().at(0).target,
              "/createplayersession?gameSessionID=arn:session/fleet%26admin%3D1%23x%20%25/" + game.ToString());
}

TEST_F(Join, TheStartRefusesASessionThatDescribesNoMatchAndLetsItsSocketGo) {
    Serve();
    // `logged` does double duty: it is the text expected in the log, and null marks the row whose
    // start must succeed. An empty `sessionID` keeps the one that Session made.
    const struct {
        const char* name;
        int seats;
        std::string sessionID;
        const char* logged;
    } rows[] = {
        {"fewer seats than none", -1, "", "seats"},
        {"more seats than memory holds", std::numeric_limits<int>::max(), "", "seats"},
        {"a session id too short for a game", 2, "arn:short", "FormatException"},
        {"more seats than any table has, but few enough to hold", 65, "", nullptr},
    };
    for (const auto& row : rows) {
        game = core::GameID::New();
        auto session = Session();
        session->MaximumPlayerSessionCount = row.seats;
        if (!row.sessionID.empty()) session->GameSessionId = row.sessionID;
        auto socket = std::make_shared<net::KVRWebSocket>(server->Url());
        // A refused start shows as RunToEnd returning false with one log entry, not as a failed
        // status.
        const bool ended = RunToEnd(
            std::make_shared<StartOnlineLobbyMatch>(session, "p", socket, nullptr, core::ScenarioID::New().ToString()));
        EXPECT_EQ(ended, row.logged == nullptr) << row.name;
        // The start takes charge of the socket it is given, so it has to dispose it when it
        // refuses, and must leave it open when the match is made.
        EXPECT_EQ(socket->Disposed(), row.logged != nullptr) << row.name;
        if (row.logged) EXPECT_EQ(Logged::Take(row.logged), 1) << row.name;
    }
    // The record is not renewed between rows, so this is the total: the row with 65 seats made a
    // match and the three refused ones did not.
    EXPECT_EQ(provider->handed->matches, 1);
}

TEST_F(Join, AStartWithItsMatchSceneOpenAlreadyMakesTheMatchInTheSceneTheMatchFoundLoadsAgain) {
    Serve();
    ASSERT_TRUE(RunToEnd(std::make_shared<app::ChangeScene>(app::SceneNames::Playmat, true)));
    // Shared with the subscription by value, so the counter lives as long as the callback does.
    const auto loads = std::make_shared<int>(0);
    const engine::Subscription counting =
        engine::Scenes::Loaded().Subscribe([loads](const std::string&, engine::LoadSceneMode) { ++*loads; });
    // Empty until the provider is called, so a match that is never made is told apart from one
    // made after 0 loads.
    std::optional<int> loadsBeforeTheMatch;
    // Takes the count at the moment the match is made; reading it at the end could not show
    // whether the load came before or after.
    provider->created = [&] { loadsBeforeTheMatch = *loads; };
    const auto start =
        std::make_shared<StartOnlineLobbyMatch>(Session(), "p", std::make_shared<net::KVRWebSocket>(server->Url()),
                                                nullptr, core::ScenarioID::New().ToString());
    ASSERT_TRUE(RunToEnd(start));
    // The scene that was open goes with the reload, and would take the match and its socket along.
    EXPECT_EQ(loadsBeforeTheMatch, 1);
    EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::Playmat);
    // The callback refers to locals of this test, while the provider lives on in the fixture, so
    // it is removed before they go out of scope.
    provider->created = nullptr;
}

TEST_F(Join, AStartWhoseMatchFoundIsPassedOverInItsOpenMatchSceneMakesTheMatchThereAtOnce) {
    Serve();
    ASSERT_TRUE(RunToEnd(std::make_shared<app::ChangeScene>(app::SceneNames::Playmat, true)));
    // Another match is being entered, so that this announcement is passed over.
    model->EnteringMatch = true;
    const auto loads = std::make_shared<int>(0);
    const engine::Subscription counting =
        engine::Scenes::Loaded().Subscribe([loads](const std::string&, engine::LoadSceneMode) { ++*loads; });
    auto socket = std::make_shared<net::KVRWebSocket>(server->Url());
    const auto start =
        std::make_shared<StartOnlineLobbyMatch>(Session(), "p", socket, nullptr, core::ScenarioID::New().ToString());
    const engine::RoutineHandle running = Start(start);
    // The limit of 1 is the point of the check: a start that waited for a scene load would run far
    // longer before giving up.
    ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 1));
    EXPECT_EQ(provider->handed->matches, 1);
    EXPECT_EQ(*loads, 0);
    // The match was made, so the socket belongs to the provider now and must still be open.
    EXPECT_FALSE(socket->Disposed());
    model->EnteringMatch = false;
}

TEST_F(Join, AStartOfAScenarioThatIsNoIdFindsItsSceneByTheMatchFoundAndOneOfAnIdByTheId) {
    Serve();
    // A second scene with the same content but another name, so that the active scene tells which
    // lookup was used.
    WriteAsset("scenes/Found.json", R"({"children": [{"use": "templates/pools"}, {"name": "Board"}]})");
    provider->sceneOfFound = "Found";
    // "Default" and the empty string do not read as scenario ids, so the scene is asked for by the
    // found match, giving "Found". A real id goes to the other overload, giving Playmat.
    const struct {
        std::string scenario;
        bool byFound;
    } rows[] = {{"Default", true}, {"", true}, {core::ScenarioID::New().ToString(), false}};
    for (const auto& row : rows) {
        // A match found for the game the model holds would be ignored in the menus.
        game = core::GameID::New();
        // Cleared for each row, as the comparison below is with the whole list: exactly this game
        // for a lookup by match, nothing for one by scenario.
        provider->foundGames.clear();
        const auto start = std::make_shared<StartOnlineLobbyMatch>(
            Session(), "p", std::make_shared<net::KVRWebSocket>(server->Url()), nullptr, row.scenario);
        ASSERT_TRUE(RunToEnd(start)) << row.scenario;
        EXPECT_EQ(engine::Scenes::ActiveName(), row.byFound ? "Found" : app::SceneNames::Playmat) << row.scenario;
        EXPECT_EQ(provider->foundGames, row.byFound ? std::vector<std::optional<core::GameID>>{game}
                                                    : std::vector<std::optional<core::GameID>>{})
            << row.scenario;
        ASSERT_TRUE(RunToEnd(std::make_shared<app::ChangeScene>(app::SceneNames::Menus, true)));
    }
    // One match for each of the three rows, counted over the whole test because the record is not
    // renewed.
    EXPECT_EQ(provider->handed->matches, 3);
}

TEST_F(Join, AStartWhoseMatchIsNeverEnteredGivesUpItsSocket) {
    Serve();
    // The model holds this game already, so that the menus ignore its announcement.
    model->ConfigureMatch(game, net::MatchType::PBM);
    // The test keeps its own reference, so that it can still ask the socket whether it was
    // disposed once the start has let go.
    auto socket = std::make_shared<net::KVRWebSocket>(server->Url());
    const auto start =
        std::make_shared<StartOnlineLobbyMatch>(Session(), "p", socket, nullptr, core::ScenarioID::New().ToString());
    const engine::RoutineHandle running = Start(start);
    // Brackets the wait for the match scene: still running after 29 seconds, ended within 2 more.
    // The start itself ends normally here and reports the missing match in the log.
    StepFor(29);
    EXPECT_FALSE(running->IsDone());
    ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 2));
    EXPECT_TRUE(socket->Disposed());
    EXPECT_EQ(Logged::Take("did not come"), 1);
    EXPECT_EQ(provider->handed->matches, 0);
}

/// The match scene as an edition builds it: the consumer with its command queue. Introductions are played by name.
class LiveRoad : public Join {
protected:
    // Runs after the constructor of Join, so the types are registered already and the scene
    // written here takes the place of the plain Playmat before any test loads it.
    LiveRoad() {
        // Recorded is what plays an introduction in these tests; the names it notes are read back
        // through ConsumerTest::Log().
        MessageCommands::Register<Recorded, net::EntityIntroduced>(true);
        MessageCommands::Reset();
        MessageCommands::Initialize();
        WriteAsset("scenes/Playmat.json", R"({"children": [{"use": "templates/pools"},
                                                            {"name": "Match", "tag": "FastFind", "MatchCommandQueue": {},
                                                            "WuxMatchMessageConsumer": {}, "Selection": {},
                                                            "SelectionRegistrar": {}}]})");
        // With a match attached the socket has a reader, so frames are played and acknowledged
        // instead of staying in the queue.
        provider->attach = true;
    }

    // Stamps a message with the fixture's current game, so `game` must not change between making
    // the message and the session.
    template <class Message>
    std::shared_ptr<Message> ofGame() const {
        auto message = std::make_shared<Message>();
        message->gameID = game;
        return message;
    }
    // Wraps a message in a sequence envelope without a number, ready to be queued on the server as
    // text.
    std::string loose(std::shared_ptr<net::IGameMessage> message) const {
        return net::JSON::ToJSON(std::make_shared<net::SequenceMessage>(std::nullopt, std::move(message)));
    }
};

TEST_F(LiveRoad, AJoinedMatchPlaysWhatTheServerSendsFromItsFirstFrameOnAndAnswersItsOfferOnce) {
    Serve();
    const std::string opening = loose(ofGame<net::SerializedGameState>());
    // Guards the helper: were the envelope named otherwise, the later checks would fail for a
    // reason hard to see.
    ASSERT_EQ(EnvelopeName(opening), "SequenceMessage");
    // Both messages are queued before the join, so the first of them is the frame on which the
    // join is accepted. It has to reach the match as well for the game to start.
    server->Queue(opening);
    auto introduced = ofGame<net::EntityIntroduced>();
    introduced->EntityName = "first";
    server->Queue(loose(introduced));
    const auto join = JoinWith(Seat(), 0);
    ASSERT_TRUE(RunToEnd(join));
    ASSERT_TRUE(join->Status().Succeeded());
    ASSERT_TRUE(StepUntil([&] { return !ConsumerTest::Log().played.empty(); }, 10));
    // The opening state is not an introduction and leaves no name, so "first" is the whole list.
    EXPECT_THAT(ConsumerTest::Log().played, ElementsAre("first"));
    ASSERT_TRUE(provider->handed->match);
    EXPECT_FALSE(provider->handed->match->Reconnecting());
    // Two frames were queued and both must be acknowledged, the one the join looked at included.
    EXPECT_TRUE(WaitFor([&] { return server->Acknowledged() == 2; }));

    // An offer to pick one of two pieces, as the server spells it; the player picks the second.
    const std::string piece = core::EntityID::New().ToString(), other = core::EntityID::New().ToString();
    // Written out as text to test the reading of the server's spelling too. The map lists `other`
    // before `piece`, and the empty lists mean that neither choice asks for targets.
    server->Queue(
        R"({"name":"SequenceMessage","value":{"msg":{"name":"SelectionWithTargetsRequired","value":{"gameID":")" +
        game.ToString() + R"(","counter":4,"targetMap":{")" + other + R"(":[],")" + piece +
        R"(":[]},"forced":true,"targetType":"Play"}}}})");
    const engine::Ref<Selection> selection = Selection::Get();
    ASSERT_TRUE(StepUntil([&] { return selection->CurrentOffer() != nullptr; }, 10));
    // The cast also checks the kind of the choice: an offer of this shape has to come as a pick
    // from a list of entities.
    const auto pick = std::dynamic_pointer_cast<IEntityListSelection>(selection->CurrentChoice());
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->AvailableSelections().size(), 2U);
    EXPECT_TRUE(server->Received().empty()) << "nothing is answered before the player chooses";
    // Selecting marks the piece, and Advance then completes the offer and sends the answer, so
    // both calls are needed in this order.
    pick->Select(core::EntityID(piece));
    selection->CurrentOffer()->Advance();
    EXPECT_FALSE(selection->CurrentOffer()) << "the answer closes the offer";

    ASSERT_TRUE(WaitFor([&] { return !server->Received().empty(); }));
    // The answer is the client's first numbered message; let pings, acknowledgements and frames pass, and it stays
    // the only one.
    StepFor(5);
    const std::map<int, std::string> answers = server->Received();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers.begin()->first, 1);
    // The answer repeats the offer's counter, 4, and names the chosen piece; its target responses
    // are empty because the offer listed no targets for it.
    EXPECT_EQ(answers.begin()->second, R"({"name":"SelectionWithTargets","value":{"gameID":")" + game.ToString() +
                                           R"(","selection":{"entityID":")" + piece +
                                           R"(","targetResponses":[]},"counter":4}})");
    // The map above is keyed by message number and would hide a repeat of number 1, whereas the
    // arrival order would show it as a second entry.
    EXPECT_THAT(server->ArrivalOrder(), ElementsAre(1));
}

// The play-turn requests.

TEST_F(Join, APlayTurnAnswerThatIsNoSessionFailsWithMinusOne) {
    // Only the first reply can be read as a session. The others come with a successful HTTP
    // status, so their failure is in the reading of the body.
    const struct {
        const char* name;
        HttpAnswer reply;
        bool succeeds;
    } rows[] = {
        {"a session", HttpAnswer{.body = R"({"GameSessionId":"s","Port":4})"}, true},
        {"an empty body", HttpAnswer{}, false},
        {"no JSON", HttpAnswer{.body = "{oops"}, false},
        {"another shape", HttpAnswer{.body = "[1, 2]"}, false},
        {"null", HttpAnswer{.body = "null"}, false},
    };
    for (const auto& row : rows) {
        answer = [&](const ReceivedRequest&) { return row.reply; };
        const auto playTurn = std::make_shared<PlayAsyncTurnCommand>(game, "", 0);
        ASSERT_TRUE(RunToEnd(playTurn)) << row.name;
        EXPECT_EQ(playTurn->Status().Succeeded(), row.succeeds) << row.name;
        // The code -1 marks a reply that arrived but held no session, in contrast to the failed
        // request further down, which keeps its own code.
        if (!row.succeeds) EXPECT_EQ(playTurn->Status().Code, -1) << row.name;
        EXPECT_EQ(playTurn->GameSession != nullptr, row.succeeds) << row.name;
        Logged::TakeAll();
    }
    answer = [](const ReceivedRequest&) { return HttpAnswer{.status = 500}; };
    const auto refused = std::make_shared<PlayAsyncTurnCommand>(game, "plon", 0);
    ASSERT_TRUE(RunToEnd(refused));
    EXPECT_TRUE(refused->Status().Failed());
    EXPECT_NE(refused->Status().Code, -1) << "the request's own error";
    EXPECT_EQ(http.Requests().back().target, "/playturn?gameID=" + game.ToString() + "&client=plon");
}

TEST_F(Join, APlayByMailTurnStartsTheMatchFromTheGamesState) {
    const core::AccountID me = core::AccountID::New(), other = core::AccountID::New();
    net::AccountProvider::Find()->Initialize({.Username = "ana", .AccountID = me});
    // Built with `me` as the first player, a scene name among the options and an empty but present
    // game state; the checks below rely on each of these.
    answer = [&](const ReceivedRequest&) {
        return HttpAnswer{.body = R"({"gameID":")" + game.ToString() + R"(","players":[{"accountID":")" +
                                  me.ToString() + R"(","username":"ana"},{"accountID":")" + other.ToString() +
                                  R"(","username":"bo"}],"options":{"sceneName":"Playmat"},"gameState":{}})"};
    };
    const auto playTurn = std::make_shared<PlayPBMTurnCommand>(game);
    ASSERT_TRUE(RunToEnd(playTurn));
    EXPECT_EQ(http.Requests().back().target, "/gamestate?gameID=" + game.ToString());
    EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::Playmat);
    // The flag guards against entering two matches at once, so it has to be down again when the
    // turn has been set up, or the next one would be passed over.
    EXPECT_FALSE(model->EnteringMatch);
    EXPECT_EQ(core::Finder::FindOrThrow<GameMessageQueueBase>()->GameID, game);
    ASSERT_EQ(offline->started.size(), 1);
    const app::MatchInitData& start = *offline->started[0];
    EXPECT_EQ(start.gameID, game);
    ASSERT_EQ(start.players.size(), 2);
    EXPECT_EQ(start.players[1].name, "bo");
    EXPECT_EQ(start.players[1].accountID, other);
    // Neither this option nor "isTutorial" is in the reply, which names just the scene; the
    // command adds them to the start data.
    EXPECT_EQ(start.ValueForOption("gameType", ""), "PBM");
    EXPECT_EQ(start.ValueForOption("isTutorial", ""), "False");
    // The empty object counts as a state. In the next test the reply leaves the field out, and the
    // start then holds neither a state nor a current player.
    EXPECT_TRUE(start.gameState);
    EXPECT_EQ(start.currentTurnPlayer, me);
}

TEST_F(Join, APlayByMailTurnIsPassedOverWhileAMatchIsEnteredAndInItsOwnMatch) {
    net::AccountProvider::Find()->Initialize({.Username = "ana", .AccountID = core::AccountID::New()});
    answer = [&](const ReceivedRequest&) {
        return HttpAnswer{.body = R"({"gameID":")" + game.ToString() + R"(","players":[],"options":{}})"};
    };
    // With the flag up the command ends at once, without even asking for the state.
    model->EnteringMatch = true;
    ASSERT_TRUE(RunToEnd(std::make_shared<PlayPBMTurnCommand>(game)));
    EXPECT_TRUE(http.Requests().empty());
    model->EnteringMatch = false;

    // The flag is down, so this run goes through and leaves the model holding `game`, which is
    // what the third run is tested against.
    ASSERT_TRUE(RunToEnd(std::make_shared<PlayPBMTurnCommand>(game)));
    ASSERT_EQ(offline->started.size(), 1);
    // A state that names no scene and holds no game state.
    EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::Playmat);
    EXPECT_FALSE(offline->started[0]->gameState);
    EXPECT_FALSE(offline->started[0]->currentTurnPlayer);
    // Taken after the first full run, so the comparison shows that the repeated command sent no
    // request of its own.
    const std::size_t asked = http.Requests().size();
    ASSERT_TRUE(RunToEnd(std::make_shared<PlayPBMTurnCommand>(game)));
    EXPECT_EQ(http.Requests().size(), asked) << "the match of that game is on the screen already";
    EXPECT_EQ(offline->started.size(), 1);
}

TEST_F(Join, APlayByMailTurnWithoutAStateLeavesTheModelAsItWas) {
    // Covers a failed request, a body that does not read and an empty body. Each must leave the
    // menus open and the flag down, or later turns would be blocked.
    for (const HttpAnswer& reply : {HttpAnswer{.status = 500}, HttpAnswer{.body = "{oops"}, HttpAnswer{}}) {
        answer = [&](const ReceivedRequest&) { return reply; };
        const auto playTurn = std::make_shared<PlayPBMTurnCommand>(game);
        ASSERT_TRUE(RunToEnd(playTurn));
        // Success here says nothing about the match, so a caller cannot use the status to learn
        // whether the turn was started.
        EXPECT_TRUE(playTurn->Status().Succeeded()) << "it always reports success";
        EXPECT_FALSE(model->EnteringMatch);
        EXPECT_EQ(model->GameID, std::nullopt) << "the model forgot the game";
        EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::Menus);
        EXPECT_TRUE(offline->started.empty());
        Logged::TakeAll();
    }
}

}  // namespace
}  // namespace kvr::match
