#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "engine/network/sockets/socket_error.h"
#include "engine/network/sockets/tls_stream.h"
#include "net/socket/socket_options.h"
#include "net/socket/write_queue.h"
#include "net/wire/control_messages.h"
#include "net/wire/raw_message.h"

namespace kvr::net {

class InvalidHostname : public engine::Exception {
public:
    explicit InvalidHostname(std::exception_ptr inner) : Exception("Hostname null", std::move(inner)) {}
};

class InvalidPort : public engine::Exception {
public:
    explicit InvalidPort(std::exception_ptr inner) : Exception("Port number invalid.", std::move(inner)) {}
};

/// The client's end of the game-server protocol: frames over TLS, pings while the line is idle and, when the client
/// options ask for them, acknowledgements and the silent resumption of a broken connection.
///
/// Every operation may be called from any thread, but `Read` from only one at a time.
class HeskSocket final : public ISocket {
public:
    enum class State { Initial, Connected, Closed };
    BOOST_DESCRIBE_NESTED_ENUM(State, Initial, Connected, Closed)

    static constexpr std::chrono::milliseconds PING_DELAY{3000};
    static constexpr std::chrono::milliseconds MIN_WAIT{100};
    static constexpr std::chrono::milliseconds DEFAULT_RECONNECT_DURATION{30000};

    struct SilentReconnectStarted : core::KVREvent {
        /// What broke the connection.
        std::exception_ptr Exception;
    };
    struct SilentReconnectEnded : core::KVREvent {
        std::exception_ptr Exception;
        int Attempts = 0;
        std::int64_t TimeMs = 0;
    };
    struct SilentReconnectSucceded : SilentReconnectEnded {};
    struct SilentReconnectFailed : SilentReconnectEnded {};

    HeskSocket(std::string hostname, int port);
    ~HeskSocket() override;

    void Connect(const SocketOptions& options = {}, bool closeOnThrow = true) override;
    /// For good. It does not wait, and cuts short a connect, a reconnect or a `Read` on another thread.
    void Close();

    /// Queues the message, which must not change any more: it is encoded later.
    void Write(Payload message);
    /// Waits for the next message. Null when the socket has closed or, while it is `Active`, when it asks for
    /// `AttemptReconnect`. A body that cannot be decoded closes the socket and throws.
    MessagePtr Read();

    /// The token of the granted session, without which a broken connection is not resumed.
    void SetSession(std::string token);
    /// "ackAllRequests", "ReconnectEnabled" and "DropDuplicateReads" are on when exactly "true";
    /// "ReconnectAttemptDuration" is in milliseconds.
    void SetClientOptions(const SessionOptions& clientOptions);

    /// Drops the connection and blocks until there is a new one, or until the time for that is over and it closes.
    void AttemptReconnect();
    /// The oldest, or null.
    std::shared_ptr<core::KVREvent> TryDequeueSilentReconnectEvent();

    bool IsConnected() const override { return locked(currentState) == State::Connected; }
    bool Active() const { return locked(currentState) != State::Closed; }
    /// From a break until the server has granted the session again.
    bool Reconnecting() const { return locked(reconnecting); }
    bool RequireRequestAcknowledgement() const { return locked(acknowledging); }
    /// The last round trip in milliseconds, which grows while a pong is overdue.
    int LatencyAverage() const { return static_cast<int>(locked(latencyAverage).count()); }
    /// What last broke the connection.
    engine::SocketError SocketError() const { return locked(socketError); }
    std::exception_ptr Exception() const { return locked(exception); }

private:
    using Clock = std::chrono::steady_clock;
    using Lock = std::unique_lock<std::mutex>;
    /// Also names a generation: a reader or writer whose stream is no longer `netStream` has nothing more to say.
    using Stream = std::shared_ptr<engine::TlsStream>;

    template <class T>
    T locked(const T& field) const {
        const Lock lock(mutex);
        return field;
    }

    // These take `mutex` as they need it.
    void openConnection();
    void connectStream(engine::TlsStream& stream) const;
    void reconnectSocket();
    void tryConnect();
    void joinLoops();
    void runLoop(void (HeskSocket::*loop)(const Stream&), const Stream& stream);
    void readLoop(const Stream& stream);
    void writeLoop(const Stream& stream);
    void handleFrame(RawMessage frame, const Stream& from);
    std::optional<RawMessage> takeFrame();
    MessagePtr readMessage();

    // These are called with `mutex` held.
    void startLoops();
    void acceptData(RawMessage frame, Lock& lock);
    bool awaitTurnToWrite(const Stream& stream, Lock& lock);
    std::chrono::milliseconds sinceLastPing() const;
    void initReconnectOrClose(const std::exception_ptr& failure);
    void finishReconnect(int tries, Clock::duration elapsed, Lock& lock);
    void setSocketErrorsFromException(const std::exception_ptr& failure);
    void resetConnection();
    void dispose();

    const std::string hostname;
    const int port;
    std::stop_source closing;

    /// Held for a whole connect or reconnect, and taken before `mutex`. It guards the next three.
    std::mutex reconnectLock;
    SocketOptions socketOptions;
    std::jthread reader;
    std::jthread writer;

    // The caller of `Read` alone touches these two.
    core::UTF8TextReader textReader;
    MessageBundleReader bundleReader;

    /// Guards all that follows, and is never held across a wait for the network.
    mutable std::mutex mutex;
    std::condition_variable readable;
    /// Raised for a new write, and for every change of the connection.
    std::condition_variable writable;
    State currentState = State::Initial;
    Stream netStream;
    bool reconnecting = false;
    /// An empty entry asks for a reconnect.
    std::deque<std::optional<RawMessage>> readQueue;
    std::uint32_t highestProcessedRequestID = 0;
    WriteQueue writeQueue;
    std::deque<std::shared_ptr<core::KVREvent>> silentReconnectEvents;

    std::string session;
    bool acknowledging = false;
    bool reconnectEnabled = false;
    bool dropDuplicateReads = false;
    std::chrono::milliseconds reconnectAttemptDuration = DEFAULT_RECONNECT_DURATION;

    Clock::time_point lastPingTime = Clock::now();
    bool waitingForPong = false;
    std::chrono::milliseconds latencyAverage{0};
    engine::SocketError socketError = engine::SocketError::NotConnected;
    std::exception_ptr exception;
};

}  // namespace kvr::net
