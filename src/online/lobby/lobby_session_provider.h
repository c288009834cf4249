#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/network/sockets/web_socket_client.h"
#include "net/session/session_provider.h"
#include "net/websocket/kvr_web_socket.h"
#include "online/lobby/lobby_inbox.h"

namespace kvr::online {

/// The scene's session provider, whose channel is a WebSocket to the lobby. It registers the player on every open,
/// decodes frames as they arrive and hands them to listeners once a frame; a dropped link gets one reconnect.
class LobbySessionProvider : public net::SessionProvider {
public:
    static void Describe(engine::Type<LobbySessionProvider>& type);

    static constexpr int maxConnectAttempts = 1;
    /// Milliseconds between two ping checks.
    static constexpr int pingDelay = 3000;
    /// How long one timed connect may take.
    static constexpr std::chrono::seconds ConnectTimeout{90};
    /// The socket error of every `Disconnected` that this provider raises.
    static constexpr int TerminatedSocketError = 10004;

    /// Connects to the address, unless a socket exists.
    void Initialize(const std::string& lobbyAddress);
    /// Drops the current socket and connects to the configured lobby for that client.
    void InitializeWithClient(const std::string& clientCode);
    /// From the moment the registration was sent until the socket is dropped.
    bool Initialized() const override { return initialized; }
    /// Gives the socket of the session, once registered, to the scene's lobby chat, as each open does.
    void BindChat();
    /// Throws unless `Initialized`.
    void Write(net::Payload message) override;
    /// Raises `Disconnected` for an `Initialized` session, and drops the socket.
    void Terminate(net::DisconnectReasons reason) override;
    void Logout() override;
    /// The lobby connection, shared with the lobby chat; null when there is none.
    const std::shared_ptr<net::KVRWebSocket>& Socket() const { return socket; }

    void OnEnable() override;
    void OnFrame() override;
    void OnDestroy() override;

    /// Connect when enabled.
    bool autoInitialize = false;
    /// Appended to the configured lobby address.
    std::string client;

protected:
    void setInitialized(bool value) override { initialized = value; }

private:
    enum class PingState { Off, Waiting, Pinging };

    /// Registers on that connection before anything else that was written goes out on it.
    void opened(const std::shared_ptr<net::KVRWebSocket>& raiser, int connection);
    void closed(const std::shared_ptr<net::KVRWebSocket>& raiser, engine::WebSocketCloseCode code);
    void register_(int connection);
    void bindChat(bool bound);
    void disposeSocket();
    /// True when it ended the session.
    bool superviseConnection();
    void drain();
    void checkPing();

    std::shared_ptr<net::KVRWebSocket> socket;
    std::vector<engine::Subscription> socketEvents;
    const std::shared_ptr<LobbyInbox> inbox = std::make_shared<LobbyInbox>();
    /// Unscaled engine seconds at the start of a timed connect.
    std::optional<float> connectStopwatch;
    int connectAttempts = 0;
    PingState ping = PingState::Off;
    float lastPing = 0;
    bool receivedDisconnect = false;
    bool initialized = false;
};

}  // namespace kvr::online
