/*
 * Signs a platform provider in to a scripted peer over TLS. The peer's server runs `serve` for a
 * connection, which notes each frame, sends the answers and then hands the frame to the test
 * through `received`. The lists behind Push, Connections and Paths are shared between the test and
 * the server, so a mutex guards them. Tests either go through the socket with SignIn or put a
 * frame straight into the dispatcher with Deliver.
 */
#include "support/online/platform_test.h"

#include "app/register_types.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_util.h"
#include "online/register_types.h"
#include "support/net/session_test.h"

namespace kvr::testing {

void RegisterOnlineTypes() {
    RegisterNetTypes();
    app::RegisterTypes();
    online::RegisterTypes();
}

std::shared_ptr<const core::PlatformToken> AdaToken() {
    auto token = std::make_shared<core::PlatformToken>();
    token->AccountID = GuidText(1);
    token->Username = "ada@example.invalid";
    token->Timestamp = 1'700'000'000'000;
    token->IPAddress = "127.0.0.1";
    token->Attributes = core::PlatformAttributes{{{"ScreenName", "Ada"}, {"ScreenNameID", "1234"}}};
    token->Signature = "c2lnbmVk";
    return token;
}

// The server is declared last, so the mutex and the lists that its handler uses exist before it
// starts, and it is destroyed before them.
PlatformPeer::PlatformPeer(const TestAuthority& authority)
    : server([this](WebSocketPeer& peer) { serve(peer); }, ServerTls{.identity = authority.Issue()}) {}

void PlatformPeer::Push(std::string frame) {
    const std::scoped_lock lock(mutex);
    pushed.push_back(std::move(frame));
}

std::vector<std::vector<std::string>> PlatformPeer::Connections() const {
    const std::scoped_lock lock(mutex);
    return connections;
}

std::vector<std::string> PlatformPeer::Paths() const {
    const std::scoped_lock lock(mutex);
    return paths;
}

void PlatformPeer::serve(WebSocketPeer& peer) {
    {
        const std::scoped_lock lock(mutex);
        connections.emplace_back();
        paths.push_back(peer.request.target);
    }
    while (const std::optional<std::string> frame = peer.Receive()) {
        for (const std::string& answer : answersTo(*frame)) peer.Send(answer);
        // Put after the answers are sent, so a test that waits on `received` knows that they have
        // already gone out.
        received.Put(*frame);
    }
}

std::vector<std::string> PlatformPeer::answersTo(const std::string& frame) {
    const std::scoped_lock lock(mutex);
    connections.back().push_back(frame);
    // The exchange empties the list, so a pushed frame goes out once, whichever frame of the
    // client triggers it.
    std::vector<std::string> answers = std::exchange(pushed, {});
    if (frame.starts_with(R"({"c":"Authenticate")")) {
        answers.push_back(!refusal.empty() ? refusal
                                           : R"({"c":"Authenticated","v":{"accountID":")" + GuidText(1) +
                                                 R"(","username":"Ada+1234"}})");
    }
    if (frame.starts_with(R"({"c":"GetProfile")")) answers.push_back(profile);
    return answers;
}

PlatformTest::PlatformTest() {
    RegisterOnlineTypes();
    // Trust and token are in place before the provider is added, so it can't come up without them.
    online::OnlineTls::SetOptions(authority.Trusted());
    online::PlatformProvider::SetToken(AdaToken());
    provider = Add<online::PlatformProvider>();
}

void PlatformTest::SignIn() {
    provider->Connect(peer.Url(), "plon");
    // The limit arrives with the profile, 100 by default. A test that scripts a limit of 0 would
    // wait here in vain.
    EXPECT_TRUE(WaitFor([&] { return provider->MaxRosterLimit != 0; }));
}

bool PlatformTest::StepOutsideConnects(engine::FunctionRef<bool()> condition, float seconds) {
    const auto linking = [this] {
        // A provider without a socket counts as disposed, so there is no connect to wait for.
        const online::SocketState state =
            provider->Socket() ? provider->Socket()->State() : online::SocketState::Disposed;
        return state == online::SocketState::Connecting || state == online::SocketState::Connected;
    };
    return StepUntil(
        [&] {
            // The result is dropped because a link that stays stuck is no failure by itself;
            // `condition` and `seconds` still decide the outcome.
            if (linking()) (void)WaitFor([&] { return !linking(); });
            return condition();
        },
        seconds);
}

bool PlatformTest::Finish(engine::SequencePtr work) {
    const engine::RoutineHandle routine = executor->Execute(std::move(work));
    return WaitFor([&] { return routine->IsDone(); });
}

void PlatformTest::Deliver(const std::string& frame) {
    // Needs the socket to exist, so the provider has to have been connected before.
    provider->Socket()->Dispatcher()->QueueMessage(online::PlatformUtil::ReadFrame(frame));
    Step();
}

}  // namespace kvr::testing
