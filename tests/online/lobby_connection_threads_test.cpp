/*
 * Takes the lobby session through opening, registering, losing its link, reconnecting and ending,
 * against a test lobby that records frames and answers by script. The provider under test
 * registers first on each connection, decodes what comes in and delivers it to listeners, which
 * the Heard struct notes down. Clean closes lead to a quiet reconnect, while a cut link, a lost
 * network or a logout gives a single Disconnected event. The lobby answers on threads of its own,
 * and the provider moves on as frames run, so most checks wait for a condition and then step on to
 * catch surplus events.
 */
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "app/preferences/prefs.h"
#include "engine/device/application.h"
#include "net/json/json.h"
#include "net/session/session_provider.h"
#include "online/lobby/chat_messages.h"
#include "online/lobby/chat_provider.h"
#include "online/lobby/lobby_messages.h"
#include "online/lobby/lobby_session_provider.h"
#include "online/platform/platform_provider.h"
#include "support/core/thrown.h"
#include "support/engine/loopback_server.h"
#include "support/logged.h"
#include "support/net/session_test.h"
#include "support/online/online_test.h"
#include "support/online/platform_test.h"
#include "support/online/test_lobby.h"

namespace kvr::online {
namespace {

using namespace kvr::testing;
using net::DisconnectReasons;
using net::SessionProvider;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Notes what the lobby session delivers.
struct Heard : engine::Tracked {
    void OnRegistered(LobbyUserRegistered&) { messages.push_back("LobbyUserRegistered"); }
    // A failure without a text is noted as an empty string, so it still counts as a message.
    void OnJoinFailed(LobbyJoinFailed& message) { messages.push_back(message.message.value_or("")); }
    void OnGames(LobbyGameList& message) { games = message.games; }
    void OnDisconnected(SessionProvider::Disconnected& event) { ends.push_back(event); }

    std::vector<std::string> messages;
    std::vector<KVRPendingGameMetadata> games;
    std::vector<SessionProvider::Disconnected> ends;
};

// The exact frame a connection has to start with. It is compared as a whole string, so the order
// of its fields counts too.
std::string Registration() {
    return R"({"name":"RegisterLobbyUser","value":{"token":)" + net::JSON::ToJSON(*AdaToken()) +
           R"(,"metadata":{"clientVersion":"0.0.0.0","clientPlatform":")" + engine::Application::PlatformName() +
           R"("}}})";
}

class LobbySession : public OnlineTest {
protected:
    // Sets the token before any session exists, because registering sends it, and adds the
    // listeners before a connection is made, so that the first answer is heard. It does not
    // connect: the tests do that themselves.
    void Open(std::string config = "") {
        LaunchOnline("LobbyURL = " + lobby.Url() + "\n" + config, lobby.Trusted());
        PlatformProvider::SetToken(AdaToken());
        provider = Add<LobbySessionProvider>();
        provider->AddListener<LobbyUserRegistered>(&heard, &Heard::OnRegistered);
        provider->AddListener<LobbyJoinFailed>(&heard, &Heard::OnJoinFailed);
        provider->AddListener<LobbyGameList>(&heard, &Heard::OnGames);
        provider->AddListener<SessionProvider::Disconnected>(&heard, &Heard::OnDisconnected);
    }

    // Counts over all connections of the lobby, so a test with several sessions compares with the
    // count taken before.
    int Registrations() const { return static_cast<int>(std::ranges::count(lobby.Received(), Registration())); }

    TestLobby lobby;
    Heard heard;
    engine::Ref<LobbySessionProvider> provider;
};

TEST_F(LobbySession, RegistersOnOpenAndDeliversWhatDecodes) {
    lobby.SetAnswer([](const std::string& frame, int) -> TestLobby::Reply {
        if (!frame.starts_with(R"({"name":"GetLobbyGames")")) return TestLobby::Registers(frame, 1);
        // The three frames that do not decode come first, so the two behind them show that a bad
        // frame is dropped by itself and the session goes on.
        return {{
            "not JSON",
            R"({"name":"NoSuchLobbyMessage","value":{}})",
            R"({"name":"LobbyJoinFailed","value":{"message":["a list"]}})",
            R"({"name":"LobbyJoinFailed","value":{"message":"lobby.full"}})",
            R"({"name":"LobbyGameList","value":{"games":[{"GameId":"00000000-0000-0000-0000-000000000007",)"
            R"("Name":"Ana's Game","MaximumPlayerSessionCount":2,"PlayersInGame":[{"accountID":)"
            R"("00000000-0000-0000-0000-000000000003","username":"ana"}],"HasPassword":true,"GameOptions":{"a":"b"}}]}})",
        }};
    });
    Open();
    // Before a session is started a write throws; it is not queued for later.
    EXPECT_THAT([&] { provider->Write(std::make_shared<GetLobbyGames>()); }, Fails("Session not initialized."));

    provider->client = "plon";
    provider->InitializeWithClient("plon");
    ASSERT_TRUE(WaitFor([&] { return heard.messages.size() == 1; }));
    EXPECT_TRUE(provider->Initialized());
    EXPECT_EQ(lobby.Paths().back(), "/plon");
    // Taking empties the lobby's record, so the check at the end of the test sees the request for
    // the games alone.
    EXPECT_THAT(lobby.TakeReceived(), ElementsAre(Registration()));

    provider->Write(std::make_shared<GetLobbyGames>());
    // The game list is the last frame of the answer, so once it is here the four before it have
    // been dealt with.
    ASSERT_TRUE(WaitFor([&] { return !heard.games.empty(); }));
    EXPECT_THAT(heard.messages, ElementsAre("LobbyUserRegistered", "lobby.full"));
    // Each of the three that do not give a message is logged, the one that is no JSON too.
    EXPECT_EQ(Logged::Take("Dropping a lobby frame that does not read"), 3);
    const KVRPendingGameMetadata& game = heard.games.at(0);
    EXPECT_EQ(game.Name, "Ana's Game");
    EXPECT_TRUE(game.HasPassword);
    EXPECT_TRUE(game.IsPlayerInGame(core::AccountID(GuidText(3))));
    // 7 is the id of the game itself and not of a player in it.
    EXPECT_FALSE(game.IsPlayerInGame(core::AccountID(GuidText(7))));
    // Fields that the frame leaves out print their defaults. CurrentPlayerSessionCount is 0
    // although one player is listed, so it is not counted from PlayersInGame.
    EXPECT_EQ(game.ToString(), "KVRPendingGameMetadata(GameID:" + GuidText(7) +
                                   ", CreatorID:, MaximumPlayerSessionCount:2, AIPlayerCount: 0, Name: Ana's Game, "
                                   "CurrentPlayerSessionCount: 0, PlayersInGame: AccountIDUsernameMetadata(" +
                                   GuidText(3) + ",ana), AlreadyInGame: False)");
    EXPECT_THAT(lobby.TakeReceived(), ElementsAre(R"({"name":"GetLobbyGames","value":{}})"));
}

TEST_F(LobbySession, ConnectsByItselfWhenEnabledWithItsClient) {
    Open();
    // A second provider besides the fixture's, which is never initialized here, so the one
    // registration must come from this one, without a call to InitializeWithClient.
    const auto automatic =
        Build(R"({"tag": "FastFind", "LobbySessionProvider": {"autoInitialize": true, "client": "plon"}})")
            ->GetComponent<LobbySessionProvider>();
    ASSERT_TRUE(WaitFor([&] { return automatic->Initialized() && Registrations() == 1; }));
    EXPECT_EQ(lobby.Paths().back(), "/plon");
}

TEST_F(LobbySession, EndsWithOneErrorWhenTheLinkIsCut) {
    lobby.SetAnswer([](const std::string& frame, int connection) {
        TestLobby::Reply reply = TestLobby::Registers(frame, connection);
        // The registration is answered and the link then cut without a close code, which the
        // session takes for an error, unlike the closes with a code in the tests below.
        reply.close = TestLobby::Reply::Cut;
        return reply;
    });
    Open();
    provider->InitializeWithClient("");
    ASSERT_TRUE(WaitFor([&] { return !heard.ends.empty(); }));
    EXPECT_EQ(heard.ends.at(0).Reason, DisconnectReasons::Error);
    EXPECT_EQ(heard.ends.at(0).SocketError, 10004);
    EXPECT_FALSE(provider->Socket());
    EXPECT_FALSE(provider->Initialized());
    // Long enough for a reconnect or a second event to show. The single registration proves that
    // no new connection was made.
    StepFor(100);
    EXPECT_EQ(heard.ends.size(), 1);
    EXPECT_EQ(Registrations(), 1);
}

TEST_F(LobbySession, RegistersAgainAfterACleanCloseWithItsChatBoundOnce) {
    lobby.SetAnswer([](const std::string& frame, int connection) {
        TestLobby::Reply reply = TestLobby::Registers(frame, connection);
        if (frame.starts_with(R"({"name":"GetLobbyChat")")) {
            reply.frames = {R"({"name":"LobbyChatMessageAdded","value":{"message":{"timestamp":5,"message":"hi"}}})"};
            // Only the first connection is closed, and only after the history went out, so the
            // second one stays open with the chat bound to it.
            if (connection == 1) reply.close = 1000;
        }
        return reply;
    });
    Open();
    const auto chat = Add<LobbyChatProvider>();
    provider->InitializeWithClient("");
    // Each open asks for the history, which starts the lines again.
    const auto asked = [&] { return std::ranges::count(lobby.Received(), R"({"name":"GetLobbyChat","value":{}})"); };
    ASSERT_TRUE(WaitFor([&] { return Registrations() == 2 && asked() == 2 && !chat->Messages.empty(); }));
    StepFor(1);
    EXPECT_TRUE(provider->Initialized());
    // A clean close followed by a reconnect is not reported as an end of the session.
    EXPECT_THAT(heard.ends, IsEmpty());
    EXPECT_EQ(chat->Version(), 3);
    // Both connections delivered the same line, but the second open started the lines again, so
    // one is left. A chat bound twice would have asked for the history more than twice.
    EXPECT_EQ(chat->Messages.size(), 1);
    EXPECT_EQ(chat->Messages[0].Message, "hi");
    EXPECT_EQ(chat->MostRecentTimestamp, 5);
}

TEST_F(LobbySession, AChatThatComesAfterTheOpenTakesTheOpenSessionsSocket) {
    // As the menus' chat does when the menus load again after a match, the lobby session open all along.
    Open();
    provider->InitializeWithClient("");
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized() && Registrations() == 1; }));
    const auto asked = [&] { return std::ranges::count(lobby.Received(), R"({"name":"GetLobbyChat","value":{}})"); };
    // The lobby's record is not emptied between the rounds, so the number of history requests
    // equals the scene: 1, then 2. Each chat is destroyed at once, so that the next one finds the
    // open session without a predecessor.
    for (int scene = 1; scene <= 2; ++scene) {
        const auto chat = Add<LobbyChatProvider>();
        ASSERT_TRUE(WaitFor([&] { return chat->Initialized() && asked() == scene; })) << scene;
        engine::DestroyImmediate(chat->sceneObject());
    }
    // Neither chat caused a new connection, which would have registered again.
    EXPECT_EQ(Registrations(), 1);
}

TEST_F(LobbySession, SendsWhatWasWrittenWhileReconnectingOnceAndOnlyAfterRegisteringAgain) {
    // Guards links, which the lobby's threads fill while the test reads it.
    std::mutex mutex;
    std::map<int, std::vector<std::string>> links;
    lobby.SetAnswer([&](const std::string& frame, int connection) {
        {
            const std::scoped_lock lock(mutex);
            links[connection].push_back(frame);
        }
        TestLobby::Reply reply = TestLobby::Registers(frame, connection);
        // The first connection closes cleanly on the request for the games, which the test uses to
        // bring the link down at a chosen moment.
        if (frame.starts_with(R"({"name":"GetLobbyGames")") && connection == 1) reply.close = 1000;
        return reply;
    });
    Open();
    provider->InitializeWithClient("");
    ASSERT_TRUE(WaitFor([&] { return heard.messages.size() == 1; }));
    provider->Write(std::make_shared<GetLobbyGames>());
    // No frame runs meanwhile, so no reconnect starts before both are written.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (provider->Socket()->IsConnected() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // Had the link still been up, the two writes below would have gone out on it and shown nothing
    // about the queue, so the test stops here.
    ASSERT_FALSE(provider->Socket()->IsConnected());
    provider->Write(std::make_shared<GetLobbyChat>());
    provider->Write(std::make_shared<GetAllLobbyGames>());
    // Returns a copy made under the lock, so the caller can compare it while frames still arrive.
    const auto second = [&] {
        const std::scoped_lock lock(mutex);
        return links[2];
    };
    ASSERT_TRUE(WaitFor([&] { return second().size() >= 3; }));
    StepFor(1);
    // The registration comes first although both requests were queued before the second connection
    // existed, and each of them appears once.
    EXPECT_THAT(second(), ElementsAre(Registration(), R"({"name":"GetLobbyChat","value":{}})",
                                      R"({"name":"GetAllLobbyGames","value":{}})"));
    // The registration and the request that closed the link: nothing written later went to the
    // first connection.
    EXPECT_EQ(links[1].size(), 2);
}

TEST_F(LobbySession, ReconnectsOnceAndRegistersAgainAfterAnyCloseButAnAbnormalOne) {
    Open();
    for (const int code : {1001, 1011, 4000}) {
        // Each row takes two connections: the first closes with the code once registered, the second stays.
        lobby.SetAnswer([code](const std::string& frame, int connection) {
            // Connection numbers run on over the rows: 1 and 2 for code 1001, 3 and 4 for 1011, 5
            // and 6 for 4000. The odd one is thus the first of its row and closes, the even one
            // stays.
            TestLobby::Reply reply = TestLobby::Registers(frame, connection);
            if (connection % 2 == 1) reply.close = code;
            return reply;
        });
        const int before = Registrations();
        provider->InitializeWithClient("");
        ASSERT_TRUE(WaitFor([&] { return Registrations() == before + 2; })) << code;
        StepFor(1);
        // An odd count would mean a further connection in this row, and would also shift the roles
        // in the next one.
        EXPECT_EQ(lobby.Connections() % 2, 0) << code;
        EXPECT_TRUE(provider->Initialized()) << code;
        EXPECT_THAT(heard.ends, IsEmpty()) << code;
        // Ends the session so that the next row starts without one. The list is then cleared, as
        // the end made here would fail the next row's check for no events.
        provider->Terminate(DisconnectReasons::Logout);
        heard.ends.clear();
    }
}

TEST_F(LobbySession, GivesUpAConnectionThatNeverOpensSilently) {
    // Takes the connection but never answers the handshake, so the attempt neither opens nor
    // fails.
    const LoopbackServer silent([](Peer& peer) { peer.Stall(); });
    const ClosedPort closed;
    Open();
    provider->Initialize("wss://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    // Its own limit decides, not the transport's, however slowly the real seconds pass here.
    EXPECT_GT(provider->Socket()->Options().connectTimeout, LobbySessionProvider::ConnectTimeout);
    // The limit has to lie between 89 and 91 seconds of stepped time: the socket is still held
    // after the first stretch and given up within the next two seconds.
    StepFor(89);
    EXPECT_TRUE(provider->Socket());
    StepFor(2);
    EXPECT_FALSE(provider->Socket());
    // The session never opened, so giving it up is no disconnect for the listeners.
    EXPECT_THAT(heard.ends, IsEmpty());
    Logged::TakeAll();

    provider->Initialize(closed.Address("wss"));
    EXPECT_TRUE(provider->Socket());
    // Ends an attempt that has not opened, before a frame has run. Even with a reason given, no
    // event follows.
    provider->Terminate(DisconnectReasons::Logout);
    EXPECT_FALSE(provider->Socket());
    EXPECT_THAT(heard.ends, IsEmpty());
}

TEST_F(LobbySession, EndsAtOnceWithoutTheInternetOrOnLogout) {
    Open();
    provider->InitializeWithClient("");
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized(); }));
    device->reachability = engine::NetworkReachability::NotReachable;
    // A single frame is enough, as the loss of the network ends the session without waiting for
    // the socket to notice.
    Step();
    EXPECT_FALSE(provider->Socket());
    ASSERT_EQ(heard.ends.size(), 1);
    EXPECT_EQ(heard.ends.at(0).Reason, DisconnectReasons::Error);

    // Has to be restored first, or the next session would end in the same way.
    device->reachability = engine::NetworkReachability::LocalNetwork;
    const int before = Registrations();
    provider->InitializeWithClient("");
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized() && Registrations() > before; }));
    provider->Logout();
    // Logout takes effect within the call; no frame has run since.
    EXPECT_FALSE(provider->Socket());
    ASSERT_EQ(heard.ends.size(), 2);
    EXPECT_EQ(heard.ends.at(1).Reason, DisconnectReasons::Logout);
}

TEST_F(LobbySession, LeavesNothingOfAnEndedSessionForTheNext) {
    lobby.SetAnswer([](const std::string& frame, int connection) {
        TestLobby::Reply reply = TestLobby::Registers(frame, connection);
        // Follows the registration's answer on the first connection only, so "stale" in the notes
        // could come from nothing but the ended session.
        if (connection == 1) reply.frames.push_back(R"({"name":"LobbyJoinFailed","value":{"message":"stale"}})");
        return reply;
    });
    Open();
    // Holds back delivery to the listeners. The session still becomes initialized, but its
    // messages wait in the queue.
    provider->SuspendQueue();
    provider->InitializeWithClient("");
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized() && lobby.Received().size() == 1; }));
    // Gives both frames of the first connection time to arrive and be held, so that there is
    // something for Terminate to discard.
    StepFor(0.5F);
    provider->Terminate(DisconnectReasons::Logout);
    provider->ResumeQueue();
    provider->InitializeWithClient("");
    ASSERT_TRUE(WaitFor([&] { return heard.messages.size() == 1; }));
    StepFor(0.5F);
    // One registration, that of the second session: after ResumeQueue neither the held one nor
    // "stale" was handed over.
    EXPECT_THAT(heard.messages, ElementsAre("LobbyUserRegistered"));
}

TEST_F(LobbySession, SendsTheLobbysChatLineWithoutAnEnvelope) {
    Open();
    // The name and its number are stored apart and sent joined by a plus sign, as "Ana+12".
    app::Prefs::Get().RememberedScreenname.Set("Ana");
    app::Prefs::Get().RememberedScreennameID.Set("12");
    const auto chat = Add<LobbyChatProvider>();
    provider->InitializeWithClient("");
    // Waits for the registration and the history request, so that the chat line is the third
    // frame.
    ASSERT_TRUE(WaitFor([&] { return chat->Initialized() && lobby.Received().size() == 2; }));
    chat->AddChatMessage("hello");
    ASSERT_TRUE(WaitFor([&] { return lobby.Received().size() == 3; }));
    EXPECT_THAT(lobby.Received(),
                ElementsAre(Registration(), R"({"name":"GetLobbyChat","value":{}})",
                            R"({"message":{"timestamp":-1,"screenName":"Ana+12","message":"hello"}})"));
    // Sending does not add the line to the chat's own list, and this lobby does not send it back.
    EXPECT_THAT(chat->Messages, IsEmpty());
}

}  // namespace
}  // namespace kvr::online
