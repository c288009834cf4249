#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/session/session.h"
#include "net/socket/hesk_socket.h"
#include "net/socket/login_messages.h"

namespace kvr::net {

/// A connected socket with what the server granted on it. Logins use it directly; then an `AsyncHeskSession` takes it
/// over.
class HeskSession final {
public:
    /// Throws without a socket.
    HeskSession(std::shared_ptr<HeskSocket> socket, const GrantedSession& sessionInfo,
                std::vector<std::string> validAuthTypes);

    MessagePtr Read() { return socket->Read(); }
    void Write(Payload message) { socket->Write(std::move(message)); }
    void AttemptReconnect() { socket->AttemptReconnect(); }
    std::shared_ptr<core::KVREvent> TryDequeueSilentReconnectEvent() {
        return socket->TryDequeueSilentReconnectEvent();
    }
    /// The first reason given is the one that stays.
    void Close(DisconnectReasons reason);

    bool Active() const { return socket->Active(); }
    bool Reconnecting() const { return socket->Reconnecting(); }
    int LatencyAverage() const { return socket->LatencyAverage(); }
    engine::SocketError SocketError() const { return socket->SocketError(); }
    std::exception_ptr SocketException() const { return socket->Exception(); }
    DisconnectReasons DisconnectReason() const { return disconnectReason; }

    std::chrono::steady_clock::duration GetElapsedSessionTime() const;
    HeskTime ServerTimeNow() const;

    const SessionOptions Options;
    const std::vector<std::string> ValidAuthTypes;
    const std::string Version;
    const HeskTime ServerTimeAtSessionStart;
    /// The outcome of the last login.
    std::optional<AuthenticationResult> Authentication;

private:
    const std::shared_ptr<HeskSocket> socket;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::atomic<DisconnectReasons> disconnectReason = DisconnectReasons::UNKNOWN;
};

}  // namespace kvr::net
