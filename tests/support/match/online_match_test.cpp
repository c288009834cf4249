/*
 * Launches the online app and joins test matches to a loopback server. `Serve` must come before
 * `QueueJoined` or `Join`, which both dereference the optional `server`. `Join` opens a client
 * socket for the constructor's game session, `Attach` hands a socket to a new match, and `Play`
 * does both in turn.
 */
#include "support/match/online_match_test.h"

#include <atomic>

#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/types/type_registry.h"
#include "match/online/live_match_join.h"
#include "match/register_types.h"
#include "net/session/session_provider.h"

namespace kvr::testing {

void TestOnlineMatch::Describe(engine::Type<TestOnlineMatch>& type) {
    type.Base<match::QuillanOnlineMatch>();
}

OnlineMatchTest::OnlineMatchTest() {
    match::RegisterTypes();
    engine::Types::Register<TestOnlineMatch>();
    LaunchOnline("", authority.Trusted());
    core::Finder::FindOrThrow<net::SessionProvider>()->AddListener<net::GameSessionJoined>(&heard,
                                                                                           &HeardMessages::OnJoined);
    gameSession = std::make_shared<net::KVRGameSession>();
    gameSession->GameSessionId = "arn:session/" + core::GameID::New().ToString();
    gameSession->MaximumPlayerSessionCount = 2;
}

OnlineMatchTest::~OnlineMatchTest() {
    // The body runs before the members are destroyed, so `server` still exists while the matches
    // are disposed.
    for (const engine::Ref<match::QuillanOnlineMatch>& match :
         engine::Scenes::FindComponents<match::QuillanOnlineMatch>())
        match->Dispose();
}

LoopbackMatchServer& OnlineMatchTest::Serve(LoopbackMatchServer::Options options, bool secure) {
    if (secure) options.tls = ServerTls{authority.Issue()};
    // A second call destroys the earlier server, so references to it dangle, while `queued` keeps
    // its count.
    return server.emplace(std::move(options));
}

std::string OnlineMatchTest::Joined(int number) {
    return R"({"name":"GameSessionJoined","value":{"gameSessionID":"s","playerScreenName":")" + std::to_string(number) +
           R"("}})";
}

void OnlineMatchTest::QueueJoined(int count) {
    // After `QueueJoined(2)` has queued 0 and 1, `QueueJoined(3)` queues 2, 3 and 4.
    for (int i = 0; i < count; ++i) server->Queue(Joined(queued++));
}

std::shared_ptr<net::KVRWebSocket> OnlineMatchTest::Join() {
    auto socket = std::make_shared<net::KVRWebSocket>(server->Url(), match::JoinOnlineMatchCommand::SocketOptions());
    auto join = std::make_shared<net::JoinGameSession>();
    join->gameSessionID = gameSession->GameSessionId;
    join->playerSessionID = "player-session";
    join->ackClientMessages = true;
    socket->Write(join);
    // The callback shares ownership of the flag, which therefore outlives this function if the
    // callback does.
    const auto closed = std::make_shared<std::atomic<bool>>(false);
    // Subscribed before `Connect`, so that an early close is not missed.
    const engine::Subscription closing = socket->OnClose().Subscribe([closed](auto) { *closed = true; });
    socket->Connect();
    // A timeout marks the test as failed, but the socket is still returned.
    EXPECT_TRUE(WaitFor([&] { return socket->MessageQueue().Count() > 0 || *closed; }));
    return socket;
}

engine::Ref<TestOnlineMatch> OnlineMatchTest::Attach(std::shared_ptr<net::KVRWebSocket> socket) {
    const engine::Ref<TestOnlineMatch> match = Add<TestOnlineMatch>();
    match->Configure(gameSession, "player-session", std::nullopt, std::move(socket), nullptr);
    return match;
}

engine::Ref<TestOnlineMatch> OnlineMatchTest::Play() {
    return Attach(Join());
}

}  // namespace kvr::testing
