#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

#include "net/session/session_provider.h"
#include "online/lobby/lobby_messages.h"
#include "online/lobby/lobby_session_provider.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_provider.h"
#include "support/engine/loopback_server.h"
#include "support/engine/test_authority.h"
#include "support/engine/web_socket_server.h"
#include "support/logged.h"
#include "support/online/online_test.h"
#include "support/online/platform_test.h"

namespace kvr::online {
namespace {

using namespace kvr::testing;
using namespace std::chrono_literals;
using net::DisconnectReasons;
using net::SessionProvider;

const std::string Registered = R"({"name":"LobbyUserRegistered","value":{}})";
const std::string Games = R"({"name":"LobbyGameList","value":{"games":[]}})";

/// Counts what the lobby session delivers.
struct Heard : engine::Tracked {
    void OnRegistered(LobbyUserRegistered&) { ++registered; }
    void OnGames(LobbyGameList&) { ++lists; }
    void OnDisconnected(SessionProvider::Disconnected& event) { ends.push_back(event.Reason); }

    int registered = 0;
    int lists = 0;
    std::vector<DisconnectReasons> ends;
};

/// A lobby over TLS that runs a script for each connection, given the connection's number from 1, once it has
/// answered the upgrade and read the registration.
class ScriptedLobby {
public:
    using Script = std::function<void(WebSocketPeer& peer, int connection)>;

    ScriptedLobby(const TestAuthority& authority, Script script)
        : script(std::move(script)),
          server([this](WebSocketPeer& peer) { serve(peer); }, ServerTls{authority.Issue()}) {}

    std::string Url() const { return server.Url(); }
    /// The registrations read, one for each connection that sent one.
    int Registrations() const {
        const std::scoped_lock lock(mutex);
        return registrations;
    }

private:
    void serve(WebSocketPeer& peer) {
        const std::optional<std::string> first = peer.Receive();
        if (!first || !first->starts_with(R"({"name":"RegisterLobbyUser")")) return;
        int connection = 0;
        {
            const std::scoped_lock lock(mutex);
            connection = ++registrations;
        }
        script(peer, connection);
    }

    const Script script;
    mutable std::mutex mutex;
    int registrations = 0;
    WebSocketServer server;
};

class LobbySilence : public OnlineTest {
protected:
    LobbySilence() {
        LaunchOnline("", authority.Trusted());
        // An open link that hears nothing for this long is gone.
        OnlineTls::SetLimits({.idle = 800ms});
        PlatformProvider::SetToken(AdaToken());
        provider = Add<LobbySessionProvider>();
        provider->AddListener<LobbyUserRegistered>(&heard, &Heard::OnRegistered);
        provider->AddListener<LobbyGameList>(&heard, &Heard::OnGames);
        provider->AddListener<SessionProvider::Disconnected>(&heard, &Heard::OnDisconnected);
    }

    TestAuthority authority;
    Heard heard;
    engine::Ref<LobbySessionProvider> provider;
};

// The lobby's own pings always count as answered, so only the transport hears a lobby that says nothing: its silence
// ends the link as a lost one, which ends the session.
TEST_F(LobbySilence, ALobbyThatFallsSilentAfterTheRegistrationEndsTheSessionOnce) {
    const ScriptedLobby lobby(authority, [](WebSocketPeer& peer, int) { peer.link.Stall(); });
    provider->Initialize(lobby.Url());
    ASSERT_TRUE(WaitFor([&] { return lobby.Registrations() == 1 && provider->Initialized(); }));
    // Written meanwhile, and lost with the link; nothing comes back as an answer.
    provider->Write(std::make_shared<GetLobbyGames>());
    ASSERT_TRUE(WaitFor([&] { return !heard.ends.empty(); })) << "the transport's own idle limit is a minute";
    EXPECT_EQ(heard.ends, std::vector{DisconnectReasons::Error});
    EXPECT_FALSE(provider->Socket());
    EXPECT_FALSE(provider->Initialized());
    StepFor(100);
    EXPECT_EQ(heard.ends.size(), 1);
    EXPECT_EQ(heard.registered, 0);
    EXPECT_EQ(lobby.Registrations(), 1);
}

// A link that opens and ends again between two frames still gets its one reconnect at once.
TEST_F(LobbySilence, ALinkThatEndsBeforeAFrameSawItOpenIsReconnectedAtOnce) {
    std::atomic<bool> closed = false;
    const ScriptedLobby lobby(authority, [&closed](WebSocketPeer& peer, int connection) {
        peer.Send(Registered);
        if (connection > 1) {
            peer.Send(Games);
            while (peer.Receive()) continue;
            return;
        }
        peer.Close(1001);
        closed = true;
    });
    provider->Initialize(lobby.Url());
    Step();
    // The provider looks at its link in no frame while the first link opens and ends.
    provider->SetEnabled(false);
    ASSERT_TRUE(WaitFor([&] { return closed && !provider->Socket()->IsConnected(); }));
    provider->SetEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return heard.lists == 1; }));
    EXPECT_EQ(lobby.Registrations(), 2);
    EXPECT_TRUE(heard.ends.empty());
    provider->Terminate(DisconnectReasons::Logout);
}

// The lobby writes a list only in part, then ends the link: cut, or closed cleanly behind the list's first fragment,
// and takes the next connection as usual.
TEST_F(LobbySilence, AFrameThatTheLobbyLeftHalfWrittenIsNeverDelivered) {
    const struct {
        const char* ending;
        bool reconnects;
    } rows[] = {{"cut", false}, {"closed behind a first fragment", true}};
    for (const auto& [ending, reconnects] : rows) {
        const bool cut = !reconnects;
        const ScriptedLobby lobby(authority, [cut](WebSocketPeer& peer, int connection) {
            peer.Send(Registered);
            if (connection > 1) {
                peer.Send(Games);
                while (peer.Receive()) continue;
                return;
            }
            if (cut) return peer.SendCut(Games, Games.size() / 2);
            peer.SendFirstFragment(Games);
            peer.Close(1001);
        });
        heard.registered = heard.lists = 0;
        heard.ends.clear();
        provider->Initialize(lobby.Url());
        if (reconnects) {
            ASSERT_TRUE(WaitFor([&] { return heard.lists == 1; })) << ending;
            StepFor(1);
            EXPECT_EQ(heard.registered, 2) << ending;
            EXPECT_EQ(lobby.Registrations(), 2) << ending;
            EXPECT_TRUE(provider->Initialized()) << ending;
            EXPECT_TRUE(heard.ends.empty()) << ending;
            provider->Terminate(DisconnectReasons::Logout);
        } else {
            ASSERT_TRUE(WaitFor([&] { return !heard.ends.empty(); })) << ending;
            StepFor(100);
            EXPECT_EQ(heard.ends, std::vector{DisconnectReasons::Error}) << ending;
            EXPECT_EQ(heard.lists, 0) << ending;
            EXPECT_EQ(lobby.Registrations(), 1) << ending;
        }
        EXPECT_EQ(heard.lists, reconnects ? 1 : 0) << ending;
    }
}

}  // namespace
}  // namespace kvr::online
