#include <chrono>
#include <mutex>

#include "online/platform/online_tls.h"
#include "support/engine/loopback_server.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"

namespace kvr::testing {
namespace {

using namespace online;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// What the platform does with one connection: it takes it, and then says nothing and closes nothing, either before
/// it answers the upgrade or once "Authenticate" has come; or it answers as a platform does.
enum class Turn { SilentBeforeUpgrade, SilentAfterAuthenticate, Answers };

/// An account platform over TLS whose connections take their turns in order; those past the list answer.
class SilentPlatform {
public:
    SilentPlatform(std::vector<Turn> turns, ServerTls tls)
        : turns(std::move(turns)), server([this](Peer& link) { serve(link); }, std::move(tls)) {}

    std::string Url() const { return server.Address("ws", "/Plon"); }
    /// The frames that each connection carried from the client.
    std::vector<std::vector<std::string>> Frames() const {
        const std::scoped_lock lock(mutex);
        return frames;
    }

private:
    void serve(Peer& link) {
        Turn turn = Turn::Answers;
        std::size_t connection = 0;
        {
            const std::scoped_lock lock(mutex);
            connection = frames.size();
            frames.emplace_back();
            if (connection < turns.size()) turn = turns[connection];
        }
        if (turn == Turn::SilentBeforeUpgrade) link.Stall();
        WebSocketPeer peer(link);
        while (const std::optional<std::string> frame = peer.Receive()) {
            {
                const std::scoped_lock lock(mutex);
                frames[connection].push_back(*frame);
            }
            // Reads on, and answers nothing, not even a ping.
            if (turn == Turn::SilentAfterAuthenticate) link.Stall();
            if (frame->starts_with(R"({"c":"Authenticate")")) {
                peer.Send(R"({"c":"Authenticated","v":{"accountID":")" + GuidText(1) + R"(","username":"Ada+1234"}})");
            } else if (frame->starts_with(R"({"c":"GetProfile")")) {
                peer.Send(R"({"c":"Profile","v":{"roster":[],"maxRosterLimit":9}})");
            }
        }
    }

    const std::vector<Turn> turns;
    mutable std::mutex mutex;
    std::vector<std::vector<std::string>> frames;
    LoopbackServer server;
};

class PlatformSilence : public PlatformTest {
public:
    void Closed(const std::shared_ptr<SocketDisconnected>& message) { closes.push_back(message->Clean); }

protected:
    /// Short limits, so that a silence ends in moments rather than in the transport's own seconds.
    explicit PlatformSilence(OnlineTls::LinkLimits limits = {.connect = 400ms, .idle = 800ms}) {
        OnlineTls::SetLimits(limits);
        provider->reconnectDelay = 0.5F;
    }

    /// Connects, and listens to the closes of the socket that the provider makes.
    void Connect(const SilentPlatform& platform) {
        provider->Connect(platform.Url(), "plon");
        provider->AddHandler(TypedHandler<SocketDisconnected>(this, &PlatformSilence::Closed));
    }

    /// Real time until the condition holds, running frames that take no engine time; none after ten seconds.
    std::optional<std::chrono::milliseconds> RealTimeUntil(engine::FunctionRef<bool()> condition) {
        const auto start = std::chrono::steady_clock::now();
        if (!WaitFor(condition)) return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    }

    bool SignedIn() const {
        return provider->Socket()->State() == SocketState::Authenticated && provider->MaxRosterLimit == 9;
    }

    std::vector<bool> closes;
};

// The platform's socket has no limit of its own on a connect, nor does the provider's reconnect, which waits for as
// long as the socket connects: the transport's limit alone ends a connect that a silent server holds.
TEST_F(PlatformSilence, AConnectThatASilentServerHoldsFailsAtTheTransportsLimitAndIsTriedAgain) {
    const SilentPlatform platform({Turn::SilentBeforeUpgrade, Turn::SilentBeforeUpgrade}, Tls());
    Connect(platform);
    const auto failed = RealTimeUntil([&] { return !closes.empty(); });
    ASSERT_TRUE(failed) << "the transport's own limit is many seconds longer";
    EXPECT_GE(*failed, 300ms);
    EXPECT_THAT(closes, ElementsAre(false));
    EXPECT_TRUE(provider->Reconnecting());
    EXPECT_EQ(provider->Socket()->Opens(), 0);

    ASSERT_TRUE(StepOutsideConnects([&] { return SignedIn(); }, 10));
    EXPECT_THAT(closes, ElementsAre(false, false));
    const auto frames = platform.Frames();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_THAT(frames[0], IsEmpty());
    EXPECT_THAT(frames[1], IsEmpty());
    EXPECT_THAT(frames[2].at(0), HasSubstr(R"({"c":"Authenticate")"));
    EXPECT_EQ(provider->Socket()->Opens(), 1);
    EXPECT_FALSE(provider->Reconnecting());
}

TEST_F(PlatformSilence, ALogOutDuringASilentConnectEndsItAtTheLimitWithoutATry) {
    const SilentPlatform platform({Turn::SilentBeforeUpgrade}, Tls());
    Connect(platform);
    ASSERT_TRUE(WaitFor([&] { return platform.Frames().size() == 1; }));
    // The close waits for an open that never comes, until the transport gives the connect up.
    provider->Disconnect(false);
    EXPECT_EQ(provider->Socket()->State(), SocketState::Closing);
    // The socket is down before its close reaches the provider's handlers on a later frame.
    ASSERT_TRUE(
        RealTimeUntil([&] { return provider->Socket()->State() == SocketState::Disconnected && !closes.empty(); }));
    StepFor(provider->reconnectDelay + 1);
    EXPECT_THAT(closes, ElementsAre(true));
    EXPECT_FALSE(provider->Reconnecting());
    EXPECT_EQ(platform.Frames().size(), 1);
    EXPECT_TRUE(provider->Token());
}

TEST_F(PlatformSilence, ALinkThatFallsSilentBeforeAuthenticatingIsGoneAtTheIdleLimitAndTakesNothingAsGood) {
    const SilentPlatform platform({Turn::SilentAfterAuthenticate}, Tls());
    Connect(platform);
    ASSERT_TRUE(WaitFor([&] { return provider->Socket()->State() == SocketState::Connected; }));
    // Meanwhile nothing that needs the sign-in goes out.
    provider->UpdateFriends();
    EXPECT_EQ(Logged::Take("before the user is authenticated"), 1);
    const auto gone = RealTimeUntil([&] { return !closes.empty(); });
    ASSERT_TRUE(gone) << "the transport's own idle limit is a minute";
    EXPECT_GE(*gone, 500ms);
    EXPECT_THAT(closes, ElementsAre(false));
    EXPECT_EQ(provider->MaxRosterLimit, 0);

    ASSERT_TRUE(StepOutsideConnects([&] { return SignedIn(); }, 10));
    const auto frames = platform.Frames();
    ASSERT_EQ(frames.size(), 2);
    ASSERT_EQ(frames[0].size(), 1);
    EXPECT_THAT(frames[0][0], HasSubstr(R"({"c":"Authenticate")"));
    EXPECT_THAT(frames[1].at(0), HasSubstr(R"({"c":"Authenticate")"));
    EXPECT_THAT(closes, ElementsAre(false));
}

}  // namespace
}  // namespace kvr::testing
