/*
 * Runs a LobbyPing against a real socket on a local echo server and watches the LobbyLink that
 * they share. The ping reports a dead socket through the link's `receivedDisconnect`, but only
 * while `connectionActive` says that the connection is wanted.
 */
#include <gmock/gmock.h>

#include <chrono>

#include "menus/lobby/lobby_ping.h"
#include "support/engine/web_socket_server.h"
#include "support/net/session_test.h"

namespace kvr::testing {
namespace {

using namespace std::chrono_literals;
using menus::LobbyLink;
using menus::LobbyPing;

class LobbyPingThreads : public SessionTest {
protected:
    /// Whether the link is lost within that long, with frames run meanwhile.
    bool lostWithin(std::chrono::milliseconds wait) {
        // A link that stays up costs the whole wait, while a lost one returns at once.
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!link->receivedDisconnect) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
        }
        return true;
    }

    void SetUp() override {
        socket->Connect();
        // The link gets the socket only once it can be pinged, so a slow connect is not taken for
        // a loss.
        ASSERT_TRUE(WaitFor([&] { return socket->ReadyToPing(); }));
        link->SetSocket(socket);
    }

    // Declared before the socket, whose initializer needs the server's URL.
    WebSocketServer server{[](WebSocketPeer& peer) { peer.Echo(); }};
    std::shared_ptr<net::KVRWebSocket> socket = std::make_shared<net::KVRWebSocket>(server.Url());
    std::shared_ptr<LobbyLink> link = std::make_shared<LobbyLink>();
};

TEST_F(LobbyPingThreads, AConnectionThatGoesWhileTheLobbyWantsItIsALostLink) {
    link->connectionActive = true;
    const LobbyPing ping(link, 5ms);
    EXPECT_FALSE(lostWithin(100ms)) << "an open link pings well";
    socket->Dispose();
    EXPECT_TRUE(lostWithin(5s));
}

TEST_F(LobbyPingThreads, AConnectionThatGoesWhenNobodyWantsItIsNoLoss) {
    const LobbyPing ping(link, 5ms);
    socket->Dispose();
    EXPECT_FALSE(lostWithin(100ms));
}

TEST_F(LobbyPingThreads, APingBetweenItsPausesStopsAtOnce) {
    const auto started = std::chrono::steady_clock::now();
    {
        // Destroyed at once, well inside its three second pause.
        const LobbyPing ping(link, 3s);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
}

}  // namespace
}  // namespace kvr::testing
