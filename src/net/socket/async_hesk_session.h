#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "net/socket/hesk_session.h"

namespace kvr::net {

/// Reads a session on a thread of its own, which also runs its reconnects, for the `SessionProvider` to pump.
class AsyncHeskSession final : public IAsyncHeskSession {
public:
    /// Starts reading at once; nobody else may read the session from now on.
    explicit AsyncHeskSession(std::shared_ptr<HeskSession> session);
    /// Logs out, and waits for the thread.
    ~AsyncHeskSession() override;

    const SessionOptions& Options() const override { return session->Options; }
    std::string Version() const override { return session->Version; }
    /// Turns false only when every message is queued and the reason for the end is known.
    bool Active() const override { return reading; }
    std::optional<AuthenticationResult> Authentication() const override { return session->Authentication; }
    std::shared_ptr<AuthenticationSuccessful> AuthenticationSuccess() const override;
    bool Reconnecting() const override { return session->Reconnecting(); }
    int LatencyAverage() const override { return session->LatencyAverage(); }
    std::chrono::duration<double> GetElapsedSessionTime() const override { return session->GetElapsedSessionTime(); }
    HeskTime ServerTimeNow() const override { return session->ServerTimeNow(); }

    DisconnectReasons DisconnectReason() const override;
    int SocketError() const override { return static_cast<int>(session->SocketError()); }
    std::exception_ptr Exception() const override;

    void Write(Payload message) override { session->Write(std::move(message)); }
    MessagePtr GetNextMessage() override;
    std::shared_ptr<core::KVREvent> TryDequeueSilentReconnectEvent() override;
    void Close(DisconnectReasons reason) override { session->Close(reason); }

private:
    void run();
    DisconnectReasons readUntilEnd();
    void enqueue(const MessagePtr& message);

    const std::shared_ptr<HeskSession> session;
    mutable std::mutex mutex;
    std::deque<MessagePtr> messageQueue;
    std::exception_ptr readThreadException;
    std::atomic<bool> reading = true;
    std::jthread readThread;
};

}  // namespace kvr::net
