/*
 * Times one frame of the app shell at rest, offline and online, and counts its allocations. Both
 * benchmarks go through `IdleShellFrame`, which builds an `IdleApp`, steps it once per iteration,
 * and for the online case checks the connection before and after. A run that never connected, or
 * lost its lobby session, is reported as an error and not as a cheap frame.
 */
#include <benchmark/benchmark.h>

#include "allocations.h"
#include "online/lobby/chat_messages.h"
#include "online/lobby/chat_provider.h"
#include "online/lobby/chat_view.h"
#include "online/lobby/lobby_session_provider.h"
#include "online/platform/platform_provider.h"
#include "support/online/online_test.h"
#include "support/online/platform_test.h"
#include "support/online/test_lobby.h"

namespace kvr::online {
namespace {

using namespace kvr::testing;

/// The app shell at rest, and with it, when online: the platform socket authenticated, the lobby registered and a
/// chat view of 200 lines, all idle over TLS on loopback.
struct IdleApp : OnlineTest {
    explicit IdleApp(bool online) {
        engine::TlsOptions trust = authority.Trusted();
        // The platform peer and the lobby have certificates from different authorities, and the
        // app takes one set of options for both, so the lobby's root joins the platform's.
        trust.trustedRoots.push_back(lobby.Trusted().trustedRoots.at(0));
        LaunchOnline("LobbyURL = " + lobby.Url(), trust);
        // Offline, `ready` stays false and `lobbyProvider` null, so `Online` is false and
        // `IdleShellFrame` must not ask for it.
        if (!online) return;

        PlatformProvider::SetToken(AdaToken());
        const auto platform = Add<PlatformProvider>();
        platform->Connect(peer.Url(), "plon");
        lobbyProvider = Add<LobbySessionProvider>();
        const auto chat = Add<LobbyChatProvider>();
        BuildChatView();
        lobbyProvider->InitializeWithClient("");
        // The outcome is kept for `Online` to report. The socket may still be null here, hence the
        // test before its state is read.
        ready = WaitFor([&] {
            return platform->Socket() && platform->Socket()->State() == SocketState::Authenticated &&
                   lobbyProvider->Initialized() && chat->Initialized();
        });
        for (int line = 0; line < 200; ++line) {
            chat->HandleChatMessage(ChatMessage{.timestamp = 1'700'000'000'000 + line,
                                                .accountID = core::AccountID::New(),
                                                .screenName = "Player" + std::to_string(line % 7),
                                                .message = "Line " + std::to_string(line) + " of the lobby's chat"});
        }
        // Takes in the new lines before the benchmark starts timing.
        StepFor(2);
    }
    void TestBody() override {}

    bool Online() const { return ready && lobbyProvider && lobbyProvider->Initialized(); }

    /// Named apart from the lobby's, so that a store of both roots tells them apart.
    TestAuthority authority{"Platform Authority"};
    PlatformPeer peer{authority};
    TestLobby lobby;
    engine::Ref<LobbySessionProvider> lobbyProvider;
    bool ready = false;
};

void IdleShellFrame(benchmark::State& state, bool online) {
    IdleApp app(online);
    if (online && !app.Online()) return state.SkipWithError("The services did not connect.");
    {
        // Made after the app and gone before the last check, so that neither set-up nor check is
        // counted.
        const bench::AllocationCounter allocations(state);
        for (auto _ : state) app.Step();
    }
    if (online && !app.Online()) state.SkipWithError("The lobby session ended.");
}

void IdleFrameOffline(benchmark::State& state) {
    IdleShellFrame(state, false);
}
BENCHMARK(IdleFrameOffline)->Unit(benchmark::kMicrosecond);

void IdleFrameOnlineWithAChatOf200Lines(benchmark::State& state) {
    IdleShellFrame(state, true);
}
BENCHMARK(IdleFrameOnlineWithAChatOf200Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kvr::online
