/*
 * Runs a web socket client against small servers inside the test and checks the order of its
 * frames, what becomes of unsent ones when a link drops, and its states around closing and
 * disposal. The socket works on threads of its own and reports through callbacks, which put frames
 * and close codes into mailboxes. A test then takes from a mailbox, which waits for the event, so
 * the order of the takes is the order being checked. Where no event tells of a change, the tests
 * poll.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <thread>
#include <utility>

#include "net/socket/login_messages.h"
#include "net/websocket/kvr_web_socket.h"
#include "support/core/thrown.h"
#include "support/engine/mailbox.h"
#include "support/engine/web_socket_server.h"
#include "support/logged.h"
#include "support/net/session_test.h"

namespace kvr::testing {
namespace {

using namespace net;
using engine::WebSocketCloseCode;

class WebSocketWrapper : public SessionTest {
protected:
    // Left to the tests instead of being done by the fixture, because a frame that arrives while
    // nobody subscribes stays in the socket's own queue, which KeepsFramesThatNobodyHeard depends
    // on.
    engine::Subscription Listen() {
        return socket->OnMessage().Subscribe([this](const std::string& frame) { frames.Put(frame); });
    }

    // Declared before the socket and its subscription, and so destroyed after them: a callback
    // that still runs while the socket ends finds its mailbox alive.
    Mailbox<std::string> frames;
    Mailbox<WebSocketCloseCode> closes;
    // Sends each frame back, so what lands in the mailbox shows what reached the server and in
    // which order. It must precede the socket, whose initializer reads its address.
    WebSocketServer server{[](WebSocketPeer& peer) { peer.Echo(); }};
    std::optional<KVRWebSocket> socket{std::in_place, server.Url()};
    engine::Subscription closing = socket->OnClose().Subscribe([this](auto code) { closes.Put(code); });
};

TEST_F(WebSocketWrapper, SendsWhatWasWrittenEarlyInOrderAndSurvivesWhatCannotBeEncoded) {
    const auto listening = Listen();
    socket->Write("plain");
    // Neither the empty payload nor the value holding a random engine becomes a frame: the next
    // frame after "plain" is already the token request. Together they leave a single log entry.
    socket->Write(Payload());
    socket->Write(engine::Value::Of(std::mt19937()));
    socket->Write(std::make_shared<RequestAuthToken>());
    socket->Connect();
    EXPECT_EQ(frames.Take(), "plain");
    EXPECT_EQ(frames.Take(), Envelope("RequestAuthToken"));
    EXPECT_EQ(Logged::TakeAll().size(), 1);
}

TEST_F(WebSocketWrapper, KeepsItsQueueAndListenersAcrossAReconnect) {
    const auto listening = Listen();
    socket->Connect();
    socket->Write("before");
    EXPECT_EQ(frames.Take(), "before");
    server.CutAll();
    EXPECT_EQ(closes.Take(), WebSocketCloseCode::Abnormal);
    // Written while no connection is open, so it waits in the queue for Reconnect. The
    // subscription made before the cut hears its echo, without a new Listen.
    socket->Write("after");
    socket->Reconnect();
    EXPECT_EQ(frames.Take(), "after");

    socket->Dispose();
    EXPECT_EQ(closes.Take(), WebSocketCloseCode::Normal);
    EXPECT_THAT([&] { socket->Write("late"); }, Fails("KVRWebSocket.Write called after dispose!"));
    EXPECT_THROW(socket->ReadyState(), engine::InvalidOperationException);
}

// The first connection takes only the start of a message far longer than the loopback's buffers hold unread, and then
// resets: that send fails whatever the timing, and the one written after it has not started yet.
TEST_F(WebSocketWrapper, SendsWhatTheDroppedLinkFailedFirstOnTheNextConnection) {
    Mailbox<std::string> heard;
    std::atomic<int> connections = 0;
    WebSocketServer dropping{[&](WebSocketPeer& peer) {
        // The post-increment yields 0 for the first connection alone. Later ones report three
        // characters of each message, enough to tell "one" from "two" without copying the long
        // filler.
        if (connections++ == 0) {
            (void)peer.link.Readable(std::chrono::seconds(20));
            return peer.link.Reset();
        }
        while (const auto message = peer.Receive()) heard.Put(message->substr(0, 3));
    }};
    KVRWebSocket dropped(dropping.Url());
    Mailbox<WebSocketCloseCode> ended;
    const auto closed = dropped.OnClose().Subscribe([&](auto code) { ended.Put(code); });
    // 16 << 20 adds 16,777,216 dots behind the three letters that identify the message.
    dropped.Write("one" + std::string(16 << 20, '.'));
    dropped.Write("two");
    dropped.Connect();
    EXPECT_EQ(ended.Take(), WebSocketCloseCode::Abnormal);
    dropped.Reconnect();
    // The message that failed halfway goes out again in full, and ahead of the one that had not
    // started, so the order of writing holds across the two connections.
    EXPECT_EQ(heard.Take(), "one");
    EXPECT_EQ(heard.Take(), "two");
    EXPECT_EQ(Logged::Take("cut short by the end of the connection"), 1);
}

TEST_F(WebSocketWrapper, IsConnectedButNotReadyToPingWhileClosing) {
    WebSocketServer deaf{[](WebSocketPeer& peer) { peer.link.Stall(); }};
    KVRWebSocket closing(deaf.Url());
    Mailbox<bool> opened;
    const auto opening = closing.OnOpen().Subscribe([&] { opened.Put(true); });
    EXPECT_FALSE(closing.IsConnected());
    closing.Connect();
    opened.Take();
    EXPECT_TRUE(closing.IsConnected());
    EXPECT_TRUE(closing.ReadyToPing());
    // The peer never answers the close, which so stays under way for seconds.
    closing.Close();
    EXPECT_EQ(closing.ReadyState(), engine::WebSocketState::Closing);
    EXPECT_TRUE(closing.IsConnected());
    // A closing socket still counts as connected, so IsConnected alone does not tell whether a
    // ping may be sent.
    EXPECT_FALSE(closing.ReadyToPing());
}

TEST_F(WebSocketWrapper, RefusesEveryUseAfterDispose) {
    socket->Dispose();
    // Each refusal names the method that was called, so the expected text also serves as the label
    // of a failing row.
    const std::pair<std::string, std::function<void()>> uses[] = {
        {"KVRWebSocket.Connect called after dispose!", [&] { socket->Connect(); }},
        {"KVRWebSocket.Reconnect called after dispose!", [&] { socket->Reconnect(); }},
        {"KVRWebSocket.Write called after dispose!", [&] { socket->Write("late"); }},
    };
    for (const auto& [failure, use] : uses) EXPECT_THAT(use, Fails(failure)) << failure;
}

TEST_F(WebSocketWrapper, EndsItsWriteOnceAllHasGoneAndOnDisposeWhileItWaitsForTheConnection) {
    // The write ends on another thread, possibly a little after the echo has come back, hence the
    // polling. After twenty seconds the loop gives up and the last reading decides.
    const auto settled = [this] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (socket->WriteInProgress() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        return !socket->WriteInProgress();
    };
    const auto listening = Listen();
    socket->Connect();
    socket->Write("sent");
    EXPECT_EQ(frames.Take(), "sent");
    EXPECT_TRUE(settled());

    socket->Close();
    EXPECT_EQ(closes.Take(), WebSocketCloseCode::Normal);
    // With the connection closed this write has nowhere to go and stays in progress. Dispose has
    // to end it, or settled would run into its deadline.
    socket->Write("waiting");
    EXPECT_TRUE(socket->WriteInProgress());
    socket->Dispose();
    EXPECT_TRUE(settled());
}

TEST_F(WebSocketWrapper, SendsNothingOnAConnectionThatHoldsUntilItIsGreetedAndGreetsEachOnce) {
    const auto listening = Listen();
    const auto greeting = [](std::string text) {
        return std::vector<Payload>{Payload(engine::Value(std::move(text)))};
    };
    // Picks the waiting payloads that a greeting discards. It looks from the outside in, from
    // payload to value to string, so a payload of another kind is simply kept.
    const auto isDropped = [](const Payload& waiting) {
        const auto text = waiting.As<engine::Value>();
        return text && text->Is<std::string>() && text->As<std::string>() == "replaced";
    };
    // Carries the socket's count of opens, 1 and then 2, which is the number Greet expects for the
    // connection that is open now.
    Mailbox<int> opens;
    const auto opening = socket->OnOpen().Subscribe([&] { opens.Put(socket->Opens()); });
    socket->HoldEachConnectionUntilGreeted();
    socket->Write("waiting");
    socket->Write("replaced");
    socket->Connect();
    EXPECT_EQ(opens.Take(), 1);
    // Nothing goes out before the greeting, which a connection that is not the open one cannot give.
    EXPECT_FALSE(socket->Greet(0, greeting("stale")));
    // The greeting goes out first, then the queue without what the filter picks: "hello",
    // "waiting", and no "replaced". The second greeting of the same connection is refused, so
    // "again" is never echoed.
    EXPECT_TRUE(socket->Greet(1, greeting("hello"), isDropped));
    EXPECT_FALSE(socket->Greet(1, greeting("again")));
    EXPECT_EQ(frames.Take(), "hello");
    EXPECT_EQ(frames.Take(), "waiting");

    server.CutAll();
    EXPECT_EQ(closes.Take(), WebSocketCloseCode::Abnormal);
    // The hold applies to the second connection as well, so this frame comes behind "hello again"
    // although it was written earlier.
    socket->Write("after");
    socket->Reconnect();
    EXPECT_EQ(opens.Take(), 2);
    EXPECT_TRUE(socket->Greet(2, greeting("hello again")));
    EXPECT_EQ(frames.Take(), "hello again");
    EXPECT_EQ(frames.Take(), "after");
}

// The peer may end the link while a frame is on its way, as a lobby does at sign-out: the write that meets the
// closed link is the end of the connection, which the close reports, and no fault of this program.
TEST_F(WebSocketWrapper, TakesASendThatMeetsThePeersResetForTheEndOfTheConnection) {
    WebSocketServer closing{[](WebSocketPeer& peer) {
        (void)peer.Receive();
        peer.link.Reset();
    }};
    // The peer resets after one frame while up to 200 times 4096 characters are being sent. Where
    // the reset strikes depends on timing, hence the twenty rounds, and hence the number of sends
    // cut short is taken from the log but not checked.
    for (int round = 0; round < 20; ++round) {
        Mailbox<WebSocketCloseCode> ended;
        KVRWebSocket cut(closing.Url());
        const auto closed = cut.OnClose().Subscribe([&](auto code) { ended.Put(code); });
        for (int frame = 0; frame < 200; ++frame) cut.Write(std::string(4096, 'x'));
        cut.Connect();
        EXPECT_EQ(ended.Take(), WebSocketCloseCode::Abnormal);
    }
    (void)Logged::Take("cut short by the end of the connection");
}

TEST_F(WebSocketWrapper, KeepsFramesThatNobodyHeard) {
    socket->Connect();
    socket->Write("unheard");
    while (socket->MessageQueue().Count() == 0) std::this_thread::yield();
    // A new listener gets only what arrives from now on: "unheard" is not replayed to it but stays
    // in the queue, while "heard" goes to the listener and leaves the queue empty behind
    // "unheard".
    const auto listening = Listen();
    socket->Write("heard");
    EXPECT_EQ(frames.Take(), "heard");
    EXPECT_EQ(socket->MessageQueue().Take(), "unheard");
    EXPECT_FALSE(socket->MessageQueue().Peek());
}

}  // namespace
}  // namespace kvr::testing
