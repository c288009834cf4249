/*
 * Cuts a TLS WebSocket link at random points during sign-in and checks that the provider ends up
 * authenticated with the profile of the final connection. A small server numbers its connections
 * and builds each profile from that number, so the test can tell which connection's data the
 * provider holds. The server's handler and the test share the list of first frames under a mutex.
 * A second test disposes sockets while they are still connecting or opening.
 */
#include <random>

#include "online/platform/platform_util.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"

namespace kvr::testing {
namespace {

using namespace online;

/// A server's text frame, spelled out, so that it can be cut anywhere.
std::string TextFrame(std::string_view payload) {
    // 0x81 marks a final text frame, and a server's frames carry no mask. Lengths below 126 fit in
    // one byte; longer ones are written as 126 followed by two bytes, high byte first, so 300
    // becomes 126, 1, 44. Payloads must stay below 65536 bytes, as the eight-byte length form is
    // not produced here.
    std::string frame = "\x81";
    if (payload.size() < 126) {
        frame += static_cast<char>(payload.size());
    } else {
        frame += static_cast<char>(126);
        frame += static_cast<char>(payload.size() >> 8);
        frame += static_cast<char>(payload.size() & 0xFF);
    }
    return frame + std::string(payload);
}

// Puts the connection's number into the names, the block and the limit, so a leftover from an
// earlier profile is recognisable. The roster has connection % 5 + 1 entries: connection 7 gives
// three friends, block "b7" and limit 8, while connection 200 gives one friend and limit 201.
std::string ProfileOf(int connection) {
    std::string roster;
    for (int i = 0; i <= connection % 5; ++i) {
        roster += (i ? "," : "") + std::string(R"({"accountId":"f)") + std::to_string(i) + R"(","username":"F)" +
                  std::to_string(connection) + "_" + std::to_string(i) + R"(+0000","online":true})";
    }
    return R"({"c":"Profile","v":{"roster":[)" + roster + R"(],"blocks":[{"accountId":"b)" +
           std::to_string(connection) + R"("}],"maxRosterLimit":)" + std::to_string(connection + 1) + "}}";
}

/// Answers each connection's "Authenticate" and "GetProfile", and cuts the link at a random byte of the answers, on
/// every connection but the last.
class CuttingPlatform {
public:
    CuttingPlatform(int cuts, ServerTls tls)
        : cuts(cuts), server([this](WebSocketPeer& peer) { serve(peer); }, std::move(tls)) {}

    std::string Url() const { return server.Url("/Plon"); }
    int Connections() const {
        const std::scoped_lock lock(mutex);
        return static_cast<int>(firstFrames.size());
    }
    std::vector<std::string> FirstFrames() const {
        const std::scoped_lock lock(mutex);
        return firstFrames;
    }

private:
    void serve(WebSocketPeer& peer) {
        const std::optional<std::string> first = peer.Receive();
        int connection = 0;
        std::size_t cutAt = 0;
        {
            const std::scoped_lock lock(mutex);
            // The number is the count before this connection is added, so it starts at 0 and the
            // first uncut connection is number cuts. A connection that sent nothing is still
            // recorded, as empty text, which keeps numbers and list positions in step.
            connection = static_cast<int>(firstFrames.size());
            firstFrames.push_back(first.value_or(""));
            // The offset counts across both answers together. Zero means no cut inside them; the
            // link then goes down after the whole profile.
            if (connection < cuts) cutAt = std::uniform_int_distribution<std::size_t>(0, 400)(random);
        }
        if (!first) return;
        std::string answers =
            TextFrame(R"({"c":"Authenticated","v":{"accountID":")" + GuidText(1) + R"(","username":"Ada+1234"}})");
        if (cutAt > 0 && cutAt < answers.size()) return cutAfter(peer, answers.substr(0, cutAt));
        peer.link.Write(answers);
        // Reached with a nonzero offset only when it is at least the size of the first answer, so
        // the unsigned subtraction cannot wrap. If the first answer had 100 bytes, an offset of
        // 130 would leave 30, a cut 30 bytes into the profile.
        if (cutAt > 0) cutAt -= answers.size();
        if (!peer.Receive()) return;
        answers = TextFrame(ProfileOf(connection));
        if (cutAt > 0 && cutAt < answers.size()) return cutAfter(peer, answers.substr(0, cutAt));
        peer.link.Write(answers);
        // Covers connections whose offset was zero or lay beyond both answers: they get a complete
        // profile and lose the link right afterwards.
        if (connection < cuts) return peer.link.Cut();
        while (peer.Receive()) continue;
    }

    static void cutAfter(WebSocketPeer& peer, std::string_view bytes) {
        peer.link.Write(bytes);
        peer.link.Cut();
    }

    const int cuts;
    mutable std::mutex mutex;
    std::mt19937 random{20261228};
    std::vector<std::string> firstFrames;
    // Declared last, so it is constructed after the mutex, generator and list that serve uses, and
    // destroyed before them.
    WebSocketServer server;
};

class LinkCuts : public PlatformTest {};

TEST_F(LinkCuts, LeaveTheSocketAuthenticatedWithTheLastProfile) {
    constexpr int cuts = 200;
    const CuttingPlatform platform(cuts, Tls());
    provider->reconnectDelay = 0.5F;
    provider->Connect(platform.Url(), "plon");
    // Only the wait between tries takes engine time: a connect, its sign-in up to the profile, and a cut's way to the
    // provider are work of other threads, which a loaded machine may make slow.
    const auto underWay = [&] {
        switch (provider->Socket()->State()) {
            case SocketState::Connecting:
            case SocketState::Connected:
                return true;
            case SocketState::Authenticated:
                // Connection n sends the limit n + 1, and Connections() is also n + 1 once it is
                // recorded. Equal values therefore mean that the newest connection's profile has
                // arrived, not one from before a cut.
                return provider->MaxRosterLimit != platform.Connections();
            case SocketState::Disconnected:
                return !provider->Reconnecting();
            default:
                return false;
        }
    };
    ASSERT_TRUE(StepUntil(
        [&] {
            // Waits for the other threads without stepping the engine. The result may be ignored,
            // because the next step asks again.
            if (underWay()) (void)WaitFor([&] { return !underWay(); });
            return platform.Connections() > cuts && provider->Socket()->State() == SocketState::Authenticated &&
                   provider->MaxRosterLimit == cuts + 1;
        },
        3600));
    for (const std::string& first : platform.FirstFrames()) {
        EXPECT_TRUE(first.starts_with(R"({"c":"Authenticate","v":{"client":"plon","token":)")) << first;
    }
    // Reads the final profile with the same reader the frames use and compares names, which
    // contain the connection number: for 200 that is the single friend "F200_0+0000".
    const auto last = std::dynamic_pointer_cast<Profile>(PlatformUtil::ReadFrame(ProfileOf(cuts)));
    ASSERT_EQ(provider->Friends.All().size(), last->Friends->size());
    for (std::size_t i = 0; i < last->Friends->size(); ++i) {
        EXPECT_EQ(provider->Friends.All()[i]->GetUsername(), last->Friends->at(i)->GetUsername());
    }
    ASSERT_EQ(provider->Blocked.All().size(), 1);
    EXPECT_EQ(provider->Blocked.All()[0]->AccountID, "b" + std::to_string(cuts));
    Logged::TakeAll();
}

TEST_F(LinkCuts, SocketsMayBeDisposedWhileConnectingAndWhileOpening) {
    // Even rounds go on straight after Connect, odd ones once the state has left Connecting.
    // Repeating this lets disposal meet the client's thread at different moments.
    for (int round = 0; round < 40; ++round) {
        PlatformWebSocket socket(peer.Url(), "plon", true);
        socket.Connect(AdaToken());
        // Every other round lets the open event begin, which writes "Authenticate" from the client's thread.
        while (round % 2 == 1 && socket.State() == SocketState::Connecting) std::this_thread::yield();
        socket.Write(std::make_shared<Ping>());
        socket.Dispose();
        EXPECT_EQ(socket.State(), SocketState::Disposed);
        EXPECT_FALSE(socket.Dispatcher());
    }
    Logged::TakeAll();
}

}  // namespace
}  // namespace kvr::testing
