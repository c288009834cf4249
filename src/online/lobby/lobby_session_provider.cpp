/*
 * Keeps a lobby connection going and hands its messages out on the main thread. Initialize makes
 * the socket and subscribes to it; once it opens, the player is registered and the chat bound.
 * From then on OnFrame supervises the link, delivers queued messages and pings. Terminate tells
 * listeners of the end before disposeSocket clears the socket and the state tied to it, after
 * which Initialize can start anew.
 */
#include "online/lobby/lobby_session_provider.h"

#include "app/preferences/prefs.h"
#include "content/localization/text_localization.h"
#include "core/platform/client_version.h"
#include "core/platform/device_identity.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/routines/main_thread.h"
#include "engine/time/time.h"
#include "net/analytics/analytics_singleton.h"
#include "online/lobby/chat_messages.h"
#include "online/lobby/chat_provider.h"
#include "online/lobby/lobby_messages.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_provider.h"

namespace kvr::online {

using namespace engine;
using net::DisconnectReasons;
using net::MessagePtr;

namespace {

const char* stateName(WebSocketState state) {
    // The names must stay in the order of WebSocketState's values, since the state is the index: 1
    // gives "Open".
    static constexpr const char* names[] = {"Connecting", "Open", "Closing", "Closed"};
    return names[static_cast<int>(state)];
}

}  // namespace

void LobbySessionProvider::Describe(Type<LobbySessionProvider>& type) {
    type.Base<net::SessionProvider>()
        .Field("autoInitialize", &LobbySessionProvider::autoInitialize)
        .Field("client", &LobbySessionProvider::client);
}

void LobbySessionProvider::Initialize(const std::string& lobbyAddress) {
    if (socket) return;
    connectAttempts = 0;
    connectStopwatch.reset();
    socket = std::make_shared<net::KVRWebSocket>(lobbyAddress, OnlineTls::SocketOptions(ConnectTimeout));
    // A lobby takes nothing from a connection before its registration.
    socket->HoldEachConnectionUntilGreeted();

    // Weak, because a handler that owned the socket it is subscribed to would keep it alive.
    const std::weak_ptr<net::KVRWebSocket> raiser = socket;
    const Ref<LobbySessionProvider> self(this);
    // The socket raises these on its own threads: only decoding happens there, the rest on the main thread.
    const auto onMainThread = [self, raiser](auto step) {
        return [self, raiser, step](auto... args) {
            Post([=] {
                const auto socket = raiser.lock();
                // By the time this runs the provider may be gone or hold another socket; an event
                // of the old one must not change the state of the new.
                if (self && socket && self->socket == socket) (self.Get()->*step)(socket, args...);
            });
        };
    };
    // The connection number is read as the socket opens and not when the posted step runs, so the
    // registration is addressed to that connection.
    socketEvents.push_back(socket->OnOpen().Subscribe([raiser, opened = onMainThread(&LobbySessionProvider::opened)] {
        if (const auto socket = raiser.lock()) opened(socket->Opens());
    }));
    socketEvents.push_back(socket->OnClose().Subscribe(onMainThread(&LobbySessionProvider::closed)));
    socketEvents.push_back(socket->OnError().Subscribe([](const std::string&) {}));
    socketEvents.push_back(inbox->Listen(*socket));
    // Comes last, when the handlers are in place, so that no open or frame is missed.
    socket->Connect();
}

void LobbySessionProvider::InitializeWithClient(const std::string& clientCode) {
    // Needed first, as Initialize returns at once while a socket exists. Listeners get no
    // Disconnected on this path.
    disposeSocket();
    Initialize(app::Prefs::Get().LobbyURL.Get().value_or("") + clientCode);
}

void LobbySessionProvider::Write(net::Payload message) {
    if (!Initialized()) throw InvalidOperationException("Session not initialized.");
    socket->Write(std::move(message));
}

void LobbySessionProvider::Terminate(DisconnectReasons reason) {
    if (Initialized()) {
        // Dispatched while the socket still exists. A session that is not initialized ends without
        // this message.
        Disconnected disconnected = GenerateDisconnect(reason, TerminatedSocketError, nullptr, 0, 0);
        dispatch(disconnected, Unheard::Warn);
    }
    disposeSocket();
}

void LobbySessionProvider::Logout() {
    const Value::Map data{{"occured", Time::LocalMilliseconds()},
                          {"device_id", core::DeviceUniqueIdentifier::ID()},
                          {"device_type", Application::DeviceTypeName()},
                          {"client_platform", Application::PlatformName()},
                          {"locale", core::ToText(content::TextLocalization::SystemLocale())}};
    net::AnalyticsSingleton::getManager().logAnalyticsMessage(
        std::make_shared<net::BaseAnalyticsMessage>("AccountLogout", data));
    Terminate(DisconnectReasons::Logout);
}

void LobbySessionProvider::OnEnable() {
    if (!Initialized() && autoInitialize) Initialize(app::Prefs::Get().LobbyURL.Get().value_or("") + client);
}

void LobbySessionProvider::OnFrame() {
    if (!socket) return;
    // True means that Terminate has run and the socket is null, so nothing below may use it.
    if (superviseConnection()) return;
    drain();
    // A listener may have ended the session during drain; ping is then Off, and checkPing returns
    // before it touches the socket.
    checkPing();
    if (receivedDisconnect) {
        receivedDisconnect = false;
        Terminate(DisconnectReasons::Timeout);
    }
}

void LobbySessionProvider::OnDestroy() {
    SessionProvider::OnDestroy();
    disposeSocket();
}

// Runs for a reconnect as well, so each new connection is registered and the chat is initialized
// again.
void LobbySessionProvider::opened(const std::shared_ptr<net::KVRWebSocket>&, int connection) {
    ping = PingState::Waiting;
    lastPing = Time::Unscaled();
    // The timed attempt has opened, even when the link ends again before a frame sees it open.
    connectAttempts = 0;
    connectStopwatch.reset();
    register_(connection);
    initialized = true;
    bindChat(true);
}

void LobbySessionProvider::closed(const std::shared_ptr<net::KVRWebSocket>&, WebSocketCloseCode code) {
    ping = PingState::Off;
    // Other codes only stop the pings; the socket stays, and superviseConnection tries to
    // reconnect it.
    if (code == WebSocketCloseCode::Abnormal) Terminate(DisconnectReasons::Error);
}

void LobbySessionProvider::register_(int connection) {
    auto registration = std::make_shared<RegisterLobbyUser>();
    if (const auto token = PlatformProvider::Token()) registration->token = *token;
    registration->metadata = {{"clientVersion", core::ClientVersion::Version()},
                              {"clientPlatform", Application::PlatformName()}};
    socket->Greet(connection, {net::Payload(registration)});
}

void LobbySessionProvider::BindChat() {
    // Before the first open there is nothing to bind, and opened binds the chat itself.
    if (initialized && socket) bindChat(true);
}

void LobbySessionProvider::bindChat(bool bound) {
    const auto chat = core::Finder::TryFind<LobbyChatProvider>();
    if (!chat) return;
    // On unbinding, disposeSocket has already cleared the socket, so only the listeners are
    // changed.
    if (bound) chat->Init(socket);
    SetListening<LobbyChatMessages>(bound, chat.Get(), &LobbyChatProvider::OnLobbyChatMessages);
    SetListening<LobbyChatMessageAdded>(bound, chat.Get(), &LobbyChatProvider::OnLobbyChatMessageAdded);
}

void LobbySessionProvider::disposeSocket() {
    if (!socket) return;
    // Cleared before anything else, so that posted steps of this socket fail their test and a
    // nested call returns at once.
    const std::shared_ptr<net::KVRWebSocket> dropped = std::exchange(socket, nullptr);
    socketEvents.clear();
    // Also shuts out a frame that a socket thread is decoding at this moment.
    inbox->Drop();
    dropped->Dispose();
    initialized = false;
    ping = PingState::Off;
    receivedDisconnect = false;
    connectStopwatch.reset();
    bindChat(false);
}

// Returns true if it ended the session. Losing the network ends it at once, with no further
// attempt.
bool LobbySessionProvider::superviseConnection() {
    if (Application::Reachability() == NetworkReachability::NotReachable) {
        Terminate(DisconnectReasons::Error);
        return true;
    }
    const bool connected = socket->IsConnected();
    if (connected && connectStopwatch) {
        connectStopwatch.reset();
        connectAttempts = 0;
    }
    const auto timeout = static_cast<float>(ConnectTimeout.count());
    // No stopwatch counts as timed out, so the first frame without a connection starts an attempt.
    // With a timeout of 10 and a start at 100, a frame at 105 asks to be woken at 110, and one at
    // 110.5 moves on.
    const bool timedOut = !connectStopwatch || Time::Unscaled() - *connectStopwatch > timeout;
    if (!connected && !timedOut) Time::WakeAtUnscaled(*connectStopwatch + timeout);
    if (!connected && timedOut) {
        // With a maximum of 3, three reconnects are made, and the session ends when the third has
        // timed out. The Connect in Initialize is not counted.
        if (connectAttempts >= maxConnectAttempts) {
            Terminate(DisconnectReasons::Timeout);
            return true;
        }
        ++connectAttempts;
        connectStopwatch = Time::Unscaled();
        socket->Reconnect();
    }
    return false;
}

void LobbySessionProvider::drain() {
    // One at a time, and never under the lock: a listener may end the session, and with it the socket, whose
    // receive handler could be waiting for the lock.
    while (!QueueSuspended()) {
        const MessagePtr message = inbox->Take();
        if (!message) return;
        deliver(message, Unheard::Drop);
    }
}

void LobbySessionProvider::checkPing() {
    if (ping == PingState::Off) return;
    // The delay is in milliseconds and the clock in seconds: 5000 waits 5. As opened sets
    // lastPing, the first ping comes one delay after the open.
    if (Time::Unscaled() - lastPing < pingDelay / 1000.0F) return Time::WakeAtUnscaled(lastPing + pingDelay / 1000.0F);
    lastPing = Time::Unscaled();
    if (!socket->ReadyToPing()) {
        // Once pinging, a socket that is not ready stops the pings until the next open. One still
        // Waiting is tried again after another delay.
        if (ping == PingState::Pinging) ping = PingState::Off;
        return;
    }
    ping = PingState::Pinging;
    if (socket->Ping()) return;
    Log::Warning(
        core::Format("Received disconnect in lobby when lobby state was {0}", stateName(socket->ReadyState())));
    // OnFrame picks this up right after checkPing returns and ends the session as a timeout.
    receivedDisconnect = true;
}

}  // namespace kvr::online
