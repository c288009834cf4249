#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/online/quillan_online_match.h"
#include "net/records/game_session.h"
#include "support/engine/test_authority.h"
#include "support/match/match_server.h"
#include "support/online/online_test.h"

namespace kvr::testing {

/// An online match whose way out is only counted.
class TestOnlineMatch : public match::QuillanOnlineMatch {
public:
    static void Describe(engine::Type<TestOnlineMatch>& type);

    int leaves = 0;
    int reloads = 0;

protected:
    void leaveMatchDueToError() override { ++leaves; }
    void reloadMatch() override { ++reloads; }
};

/// What the session provider passed on of the server's messages: the screen names of `GameSessionJoined`.
struct HeardMessages : engine::Tracked {
    void OnJoined(net::GameSessionJoined& message) { names.push_back(message.playerScreenName); }

    std::vector<std::string> names;
};

/// The app as far as "Menus", with the match library and a loopback match server that this test's authority vouches
/// for. Frames of the server are `GameSessionJoined` messages that carry a number as the screen name.
class OnlineMatchTest : public OnlineTest {
public:
    OnlineMatchTest();
    /// The matches let go of their sockets before the server goes, so that no write of theirs meets a link that the
    /// server's end cut.
    ~OnlineMatchTest() override;

    /// Starts the server; a server over TLS with `secure`.
    LoopbackMatchServer& Serve(LoopbackMatchServer::Options options = {}, bool secure = false);
    /// A message body that the session provider hears as the number.
    static std::string Joined(int number);
    /// Queues that many numbered messages, counting on from those queued before.
    void QueueJoined(int count);

    /// As the join does it: writes the join, connects, and waits for the first frame or the close.
    std::shared_ptr<net::KVRWebSocket> Join();
    /// A match configured with the socket.
    engine::Ref<TestOnlineMatch> Attach(std::shared_ptr<net::KVRWebSocket> socket);
    /// Joins and attaches.
    engine::Ref<TestOnlineMatch> Play();

    TestAuthority authority;
    std::optional<LoopbackMatchServer> server;
    std::shared_ptr<net::KVRGameSession> gameSession;
    HeardMessages heard;
    int queued = 0;
};

}  // namespace kvr::testing
