/*
 * Runs a WebSocket client against loopback servers that echo, refuse, stall or hang up, and checks
 * which events it raises and in what order. The fixture's handlers turn callbacks into lines of
 * text in one mailbox, from which the test thread takes them. The last test sets its own handlers,
 * because they act on the client itself.
 */
#include <gtest/gtest.h>

#include "engine/network/sockets/web_socket_client.h"
#include "support/engine/mailbox.h"
#include "support/engine/web_socket_server.h"
#include "support/logged.h"

namespace kvr::engine {
namespace {

using namespace std::chrono_literals;
using namespace kvr::testing;

class WebSocketTest : public ::testing::Test {
protected:
    WebSocketHandlers recorder() {
        return {
            .onOpen = [this] { events.Put("open"); },
            .onMessage = [this](std::string message) { events.Put(std::move(message)); },
            .onError = [this](const std::string&) { events.Put("error"); },
            .onClose =
                [this](WebSocketCloseCode code) { events.Put("close " + std::to_string(static_cast<int>(code))); },
        };
    }

    // Handlers go in before Connect(), so an early "open" or "error" cannot slip by unrecorded.
    std::unique_ptr<WebSocketClient> connect(std::string url, WebSocketOptions options = {}) {
        auto client = std::make_unique<WebSocketClient>(std::move(url), std::move(options));
        client->SetHandlers(recorder());
        client->Connect();
        return client;
    }

    // Joins events with ", " up to and including the first that contains "close", so a surplus,
    // absent or misplaced event before the close changes the string.
    std::string eventsUntilClose() {
        std::string all = events.Take();
        while (all.find("close") == std::string::npos) all += ", " + events.Take();
        return all;
    }

    Mailbox<std::string> events;
};

TEST_F(WebSocketTest, SendsInOrderClosesBehindItsMessagesAndConnectsAgain) {
    const TestAuthority authority;
    Mailbox<std::string> heard;
    const WebSocketServer server(
        [&](WebSocketPeer& peer) {
            peer.Send(peer.request.target);
            peer.Send(peer.Receive().value());
            while (const auto message = peer.Receive()) heard.Put(*message);
        },
        ServerTls{authority.Issue()});
    const auto client = connect(server.Url("/play?id=1"), {authority.Trusted()});

    for (int round = 0; round < 2; ++round) {
        if (round > 0) client->Connect();
        EXPECT_EQ(events.Take(), "open");
        EXPECT_EQ(events.Take(), "/play?id=1");
        const std::string large(300'000, 'x');
        client->SendText(large);
        EXPECT_TRUE(events.Take() == large);

        for (int i = 0; i < 100; ++i) client->SendText(std::to_string(i));
        // Close() follows the sends at once; the hundred numbers taken from the server below show
        // that it queues behind them instead of discarding them.
        client->Close();
        EXPECT_TRUE(client->WaitUntilClosed(4s));
        EXPECT_EQ(events.Take(), "close 1000");
        for (int i = 0; i < 100; ++i) ASSERT_EQ(heard.Take(), std::to_string(i));
    }
}

TEST_F(WebSocketTest, EveryEndRaisesCloseWithItsCode) {
    const ClosedPort closed;
    const HttpServer refusing(HttpAnswer{.status = 403});
    const LoopbackServer mute([](Peer& peer) { peer.Stall(); });
    const WebSocketServer untrusted(&WebSocketPeer::Echo, ServerTls{SelfSigned()});
    const WebSocketServer cutting([](WebSocketPeer&) {});
    const WebSocketServer closing([](WebSocketPeer& peer) { peer.Close(4001); });
    const WebSocketServer vanishing([](WebSocketPeer& peer) { peer.link.Stall(); });
    // In the table, 1006 and 1015 are codes the client reports itself, as no close frame carries
    // them; 4001 comes from the peer, and that row has no "error". Replacing "http" by "ws" turns
    // the refusing server's address into a WebSocket one.
    const struct {
        std::string url;
        std::string events;
        WebSocketOptions options = {};
    } cases[] = {
        {"nonsense", "error, close 1006"},
        {closed.Address("ws"), "error, close 1006"},
        {"ws" + refusing.Url().substr(4), "error, close 1006"},
        {mute.Address("ws", "/"), "error, close 1006", {.connectTimeout = 50ms}},
        {untrusted.Url(), "error, close 1015"},
        {cutting.Url(), "open, error, close 1006"},
        {closing.Url(), "open, close 4001"},
        {vanishing.Url(), "open, error, close 1006", {.idleTimeout = 50ms}},
    };
    for (const auto& sample : cases) {
        const auto client = connect(sample.url, sample.options);
        EXPECT_EQ(eventsUntilClose(), sample.events) << sample.url;
        EXPECT_EQ(client->State(), WebSocketState::Closed);
        client->SendText("late", [&](const std::exception_ptr& failure) { events.Put(failure ? "failed" : "sent"); });
        EXPECT_EQ(events.Take(), "failed");
    }
}

TEST_F(WebSocketTest, ClosingWhileConnectingIsSilent) {
    Mailbox<bool> firstArrived;
    std::atomic<bool> isFirst = true;
    const LoopbackServer server([&](Peer& link) {
        // exchange(false) yields true for the first connection alone, which gets no handshake
        // answer; later ones are echoed.
        if (!isFirst.exchange(false)) return WebSocketPeer(link).Echo();
        firstArrived.Put(true);
        link.Stall();
    });
    const auto client = connect(server.Address("ws", "/"));
    firstArrived.Take();
    client->Close();
    EXPECT_EQ(client->State(), WebSocketState::Closed);

    client->Connect();
    // A leftover "error" or "close" from the abandoned attempt would be taken here in place of
    // "open".
    EXPECT_EQ(events.Take(), "open");
    client->Close();
    EXPECT_EQ(events.Take(), "close 1000");
}

TEST_F(WebSocketTest, RaisesNothingAfterUnhookingAndIsDroppedQuicklyThoughThePeerIsMute) {
    const WebSocketServer server([](WebSocketPeer& peer) {
        for (;;) peer.Send("chatter");
    });
    auto client = connect(server.Url());
    EXPECT_EQ(events.Take(), "open");
    EXPECT_EQ(events.Take(), "chatter");
    // The mailbox is emptied after Unhook(), not before: what was already delivered may stay, but
    // anything later fails the IsEmpty() check at the end.
    client->Unhook();
    while (!events.IsEmpty()) events.Take();

    client->Close();
    // The peer's loop sends without reading, so the client's close goes unanswered and this wait
    // runs out.
    EXPECT_FALSE(client->WaitUntilClosed(20ms));
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(events.IsEmpty());
}

// The path is: open, send "first", throw; the echo of "first" then reaches onMessage, which
// destroys the client from inside its own handler. That ends the server's Echo(), and "goodbye
// heard" follows.
TEST_F(WebSocketTest, AHandlerMaySendThrowAndDestroyItsClient) {
    const WebSocketServer server([&](WebSocketPeer& peer) {
        peer.Echo();
        events.Put("goodbye heard");
    });
    auto client = std::make_unique<WebSocketClient>(server.Url());
    client->SetHandlers({
        .onOpen =
            [&] {
                client->SendText("first");
                throw std::runtime_error("handler broke");
            },
        .onMessage = [&](const std::string&) { client.reset(); },
    });
    client->Connect();
    EXPECT_EQ(events.Take(), "goodbye heard");
    EXPECT_EQ(Logged::Take("handler broke"), 1);
}

}  // namespace
}  // namespace kvr::engine
