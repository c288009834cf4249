/*
 * Runs a framed TLS connection with two threads: a reader that turns bytes into entries of
 * `readQueue`, and a writer that sends what `writeQueue` holds and pings when it is empty. Both
 * keep the stream they were started for and stop once `netStream` is another. The thread that
 * notices a break closes the socket or queues an empty entry, on which `Read` returns null and its
 * caller is to run `AttemptReconnect`. That joins the old threads, connects anew and starts new
 * ones. Closed is final: no path leads back from it.
 */
#include "net/socket/hesk_socket.h"

#include <algorithm>
#include <array>

#include "core/errors/exception_util.h"
#include "core/text/format.h"
#include "core/text/strings.h"
#include "engine/base/log.h"
#include "engine/network/sockets/resolver.h"
#include "net/http/certificate_validator.h"
#include "net/wire/framing.h"

namespace kvr::net {

using namespace engine;
using core::Format;
using std::chrono::milliseconds;

namespace {

constexpr int BufferSize = 8192;
constexpr milliseconds RetryPause{200};

constexpr const char* ClosedText = "This HeskSocket has already been closed!";

/// A close that races with a reconnect ends it quietly, as the network logger leaves disposed sockets unlogged.
[[noreturn]] void throwClosed() {
    throw ObjectDisposedException(ClosedText);
}

/// The `SocketException` that the failure is or wraps; null when there is none.
std::exception_ptr socketFailureIn(const std::exception_ptr& failure) {
    return core::ExceptionUtil::FindInChain(failure,
                                            [](const auto& each) { return ExceptionAs<SocketException>(each); });
}

SocketError codeOf(const std::exception_ptr& failure) {
    const auto* found = core::ExceptionUtil::GetInnerExceptionOfType<SocketException>(failure);
    // A failure without a `SocketException` in it, such as the reader's `IOException` at the end
    // of the stream, gives Unknown.
    return found ? static_cast<SocketError>(found->ErrorCode) : SocketError::Unknown;
}

TlsStream::Options streamOptions(const SocketOptions& options, const std::string& hostname) {
    TlsOptions tls = CertificateValidator(options.ServerCertificates).ToTlsOptions();
    tls.checkRevocation = true;
    tls.clientCertificates = options.ClientCertificates;
    // `TargetHost` replaces the name handed to TLS, not the one that is resolved.
    return {.targetHost = options.TargetHost.value_or(hostname), .tls = std::move(tls), .noDelay = options.NoDelay};
}

}  // namespace

HeskSocket::HeskSocket(std::string hostname, int port)
    : hostname(std::move(hostname)), port(port), textReader(BufferSize) {}

HeskSocket::~HeskSocket() {
    // The loops use members declared after `reader` and `writer`, which are destroyed before them,
    // so both threads must be joined here. Closing first ends their waits.
    Close();
    joinLoops();
}

void HeskSocket::SetSession(std::string token) {
    const Lock lock(mutex);
    session = std::move(token);
}

void HeskSocket::SetClientOptions(const SessionOptions& clientOptions) {
    const Lock lock(mutex);
    // An option missing from the map is switched off, whereas a missing duration keeps its earlier
    // value.
    acknowledging = reconnectEnabled = dropDuplicateReads = false;
    for (const auto& [key, value] : clientOptions) {
        if (key == "ackAllRequests") acknowledging = value == "true";
        if (key == "ReconnectEnabled") reconnectEnabled = value == "true";
        if (key == "DropDuplicateReads") dropDuplicateReads = value == "true";
        if (key == "ReconnectAttemptDuration")
            reconnectAttemptDuration = milliseconds(core::Strings::TryParseInt(value).value_or(0));
    }
    // "5000" gives five seconds; "0", a negative number or text that does not parse gives the
    // default of 30000 ms.
    if (reconnectAttemptDuration.count() < 1) reconnectAttemptDuration = DEFAULT_RECONNECT_DURATION;
}

// Connecting and closing

void HeskSocket::Connect(const SocketOptions& options, bool closeOnThrow) {
    const Lock connecting(reconnectLock);
    if (IsConnected()) throw InvalidOperationException("Connect already called on socket.");
    if (!Active()) throw InvalidOperationException(ClosedText);
    socketOptions = options;
    // After a break the old threads may still be finishing. They are joined before `mutex` is
    // taken, because they need it themselves to end.
    joinLoops();
    try {
        openConnection();
    } catch (...) {
        if (closeOnThrow) Close();
        throw;
    }
    const Lock lock(mutex);
    // A close may have come in since the connection opened. While a reconnect is pending, starting
    // the loops is left to `AttemptReconnect`, which prepares the write queue first.
    if (currentState == State::Connected && !reconnecting) startLoops();
}

void HeskSocket::openConnection() {
    if (!Active()) throwClosed();
    const auto stream = std::make_shared<TlsStream>();
    // Lets `Close` on another thread break off the connect. If the stop was requested since the
    // check above, the callback runs at once, so no close is missed. It runs under the closer's
    // `mutex` and so must not lock it.
    const std::stop_callback cutShort(closing.get_token(), [&stream] { stream->Close(); });
    connectStream(*stream);

    const Lock lock(mutex);
    // Checked again under the lock, as a close during the connect must not be undone by setting
    // the state to Connected.
    if (currentState == State::Closed) throwClosed();
    netStream = stream;
    currentState = State::Connected;
    socketError = SocketError::Success;
}

void HeskSocket::connectStream(TlsStream& stream) const {
    // Declared outside the `try` so that the handler can log what was resolved.
    std::vector<std::string> addresses;
    try {
        addresses = ResolveHost(hostname, closing.get_token());
        stream.Connect(addresses, port, streamOptions(socketOptions, hostname));
    } catch (const SocketException&) {
        if (codeOf(std::current_exception()) == SocketError::AddressNotAvailable) {
            Log::Error(Format("Unable to connect to {0}:{1}, resolved to: {2}", hostname, port,
                              core::Strings::Join(addresses, "\n\n")));
        }
        throw;
    } catch (const ArgumentNullException&) {
        throw InvalidHostname(std::current_exception());
    } catch (const ArgumentOutOfRangeException&) {
        throw InvalidPort(std::current_exception());
    }
}

void HeskSocket::startLoops() {
    // Each thread gets its own copy of the pointer. That keeps the old stream alive, so a new one
    // cannot share its address and pass for it in the comparisons with `netStream`.
    reader = std::jthread(&HeskSocket::runLoop, this, &HeskSocket::readLoop, netStream);
    writer = std::jthread(&HeskSocket::runLoop, this, &HeskSocket::writeLoop, netStream);
}

void HeskSocket::joinLoops() {
    // Assigning an empty `jthread` joins the old one. Call this without `mutex` and not from a
    // loop, or the join would wait for itself.
    reader = {};
    writer = {};
}

void HeskSocket::runLoop(void (HeskSocket::*loop)(const Stream&), const Stream& stream) {
    try {
        (this->*loop)(stream);
    } catch (...) {
        // Replacing or closing a stream makes its pending calls fail. Such a failure is expected,
        // so it is neither logged nor acted on.
        if (locked(netStream) != stream) return;
        core::ExceptionUtil::LogNetworkException(std::current_exception(), true);
        const Lock lock(mutex);
        // Compared once more, since the connection may have changed while the log was written
        // without the lock.
        if (netStream == stream) initReconnectOrClose(std::current_exception());
    }
}

void HeskSocket::Close() {
    const Lock lock(mutex);
    dispose();
}

void HeskSocket::dispose() {
    // Sets the state to Initial, so Closed has to be assigned after it. The lock is held
    // throughout, so no other thread sees the state between.
    resetConnection();
    currentState = State::Closed;
    waitingForPong = reconnecting = false;
    // Unsent writes are dropped, but `readQueue` stays, so `Read` can still deliver what had
    // arrived.
    writeQueue = {};
    closing.request_stop();
    readable.notify_all();
}

void HeskSocket::resetConnection() {
    // With `netStream` cleared, the loops of this stream find themselves outdated and end without
    // starting a second reconnect.
    if (netStream) std::exchange(netStream, nullptr)->Close();
    currentState = State::Initial;
    writable.notify_all();
}

// Reading

void HeskSocket::readLoop(const Stream& stream) {
    FrameReader frames;
    std::array<char, BufferSize> readBuffer;
    // One read may complete several frames or none. `frames` is local to the loop, so a frame cut
    // off by a break is not continued with bytes of the next connection.
    while (const std::size_t count = stream->Read(readBuffer))
        frames.Feed({readBuffer.data(), count}, [&](RawMessage frame) { handleFrame(std::move(frame), stream); });

    const Lock lock(mutex);
    if (netStream == stream) initReconnectOrClose(std::make_exception_ptr(IOException("Read empty from socket")));
}

void HeskSocket::handleFrame(RawMessage frame, const Stream& from) {
    const bool pong = frame.IsPingPong();
    if (!pong && frame.Flags.ConnectionError()) {
        Log::Warning(Format("Received Connection Error {0}", frame.AsJsonString()));
        // Ends the socket for good, even where reconnects are enabled.
        return Close();
    }
    Lock lock(mutex);
    if (pong) {
        // A pong counts only when one is awaited: 45 ms after the ping it sets the latency to 45.
        if (std::exchange(waitingForPong, false)) latencyAverage = sinceLastPing();
    } else if (frame.Flags.AcknowledgeRequest()) {
        writeQueue.Acknowledge(frame.RequestID);
    } else if (frame.Flags.GrantedSession() && reconnecting) {
        // The grant answers the request to resume and is not passed on to `Read`. Only one from
        // the current stream ends the reconnect; the writer is then woken, as ordinary messages
        // may go out again.
        if (netStream == from) reconnecting = false;
        writable.notify_all();
    } else if (currentState != State::Closed) {
        acceptData(std::move(frame), lock);
    }
}

void HeskSocket::acceptData(RawMessage frame, Lock& lock) {
    const std::uint32_t id = frame.RequestID;
    // With 7 as the highest so far, 5 and 7 are repeats, and 9 becomes the new highest. An ID of 0
    // is not tracked and never counts as a repeat.
    const bool repeated = id != 0 && id <= highestProcessedRequestID;
    const std::uint32_t highest = highestProcessedRequestID = std::max(id, highestProcessedRequestID);
    if (repeated) {
        const bool drop = dropDuplicateReads || writeQueue.HoldsAcknowledgementOf(id);
        // The log's subscribers may write to this socket.
        lock.unlock();
        Log::Error(Format(
            "HeskSocket.readFromSocket, possibly receiving requestID {0} twice, highest requestID received is {1}", id,
            highest));
        lock.lock();
        if (drop) return;
    }
    // A repeat that is not dropped is delivered like a new message.
    readQueue.emplace_back(std::move(frame));
    readable.notify_all();
    if (!acknowledging) return;
    writeQueue.Add({id, {}, RawFlags::ACK_REQUEST});
    writable.notify_all();
}

MessagePtr HeskSocket::Read() {
    try {
        return readMessage();
    } catch (...) {
        Close();
        throw;
    }
}

MessagePtr HeskSocket::readMessage() {
    // A bundle is handed out one message per call, and the next frame is taken only when it is
    // used up. Unparseable frames and empty bundles are passed over, so they do not look like the
    // null that asks for a reconnect.
    while (bundleReader.Remaining() == 0) {
        const std::optional<RawMessage> frame = takeFrame();
        const Payload decoded = frame ? frame->Deserialize(textReader) : Payload();
        if (decoded.As<Unparseable>()) continue;
        const auto bundle = decoded.As<MessageBundleMessage>();
        if (!bundle) return decoded.As<NetworkMessageEvent>();
        bundleReader = MessageBundleReader(*bundle);
        if (bundleReader.Remaining() == 0) Log::Error("Received empty MessageBundleMessage, ignoring.");
    }
    return bundleReader.Read();
}

std::optional<RawMessage> HeskSocket::takeFrame() {
    Lock lock(mutex);
    while (true) {
        readable.wait(lock, [this] { return !readQueue.empty() || currentState == State::Closed; });
        // Frames left at the close are delivered first; only then does the end show.
        if (readQueue.empty()) return std::nullopt;
        std::optional<RawMessage> frame = std::move(readQueue.front());
        readQueue.pop_front();
        // On a closed socket a request to reconnect would pass for the end, ahead of the frames behind it.
        if (frame || currentState != State::Closed) return frame;
    }
}

// Writing

void HeskSocket::Write(Payload message) {
    const Lock lock(mutex);
    // Only a closed socket discards messages. Before the connect or during a break they wait in
    // the queue.
    if (currentState == State::Closed) return;
    writeQueue.Add(PendingWrite::Numbered(std::move(message), RawFlags::DEFAULT));
    writable.notify_all();
}

void HeskSocket::writeLoop(const Stream& stream) {
    const std::string pingBytes = EncodeFrame(0, RawFlags(RawFlags::bits::PingPong), PING_MESSAGE);
    for (Lock lock(mutex); awaitTurnToWrite(stream, lock); lock.lock()) {
        if (writeQueue.IsEmpty()) {
            // Both are set before the ping is sent; otherwise a quick pong would be ignored and
            // the flag, set too late, would hold back further pings.
            lastPingTime = Clock::now();
            waitingForPong = true;
            lock.unlock();
            stream->Write(pingBytes);
            continue;
        }
        const PendingWrite write = writeQueue.Take(acknowledging);
        lock.unlock();
        std::string frame;
        Log::Guard([&] { frame = write.Encode(); });
        // A frame left empty closes the socket, whereas an exception from this loop could start a
        // reconnect.
        if (frame.empty()) return Close();
        stream->Write(frame);
    }
}

/// Waits until the queue's head may go out or, with an empty queue, a ping is due. False when the stream is over.
bool HeskSocket::awaitTurnToWrite(const Stream& stream, Lock& lock) {
    while (netStream == stream) {
        // Until the session is granted again, nothing but the reconnect request at the head may go
        // out, and no pings either.
        if (reconnecting ? writeQueue.StartsWithReconnect() : !writeQueue.IsEmpty()) return true;
        if (reconnecting) {
            writable.wait(lock);
            continue;
        }
        const milliseconds waited = sinceLastPing();
        if (!waitingForPong && waited >= PING_DELAY) return true;
        if (waitingForPong) latencyAverage = std::max(latencyAverage, waited);
        // Counted from the last ping: after 1200 ms it waits 1800 more, after 2950 ms the minimum
        // of 100 instead of 50. With a pong overdue at 4000 ms the difference is negative, so it
        // wakes every 100 ms and the latency grows.
        writable.wait_for(lock, std::max(MIN_WAIT, PING_DELAY - waited));
    }
    return false;
}

milliseconds HeskSocket::sinceLastPing() const {
    return std::chrono::floor<milliseconds>(Clock::now() - lastPingTime);
}

// Reconnecting

void HeskSocket::initReconnectOrClose(const std::exception_ptr& failure) {
    // Recorded before a possible `dispose`, so that the cause can still be asked for on a closed
    // socket.
    setSocketErrorsFromException(failure);
    if (session.empty() || !reconnectEnabled) return dispose();
    resetConnection();
    reconnecting = true;
    // Goes behind the frames already received, which `Read` therefore delivers before it asks for
    // the reconnect.
    readQueue.emplace_back();
    readable.notify_all();
}

void HeskSocket::setSocketErrorsFromException(const std::exception_ptr& failure) {
    const std::exception_ptr socketFailure = socketFailureIn(failure);
    exception = socketFailure ? socketFailure : failure;
    socketError = codeOf(failure);
}

void HeskSocket::AttemptReconnect() {
    const Lock connecting(reconnectLock);
    // A break has already reset the state to Initial. Any other state is logged; a live connection
    // is then dropped all the same, and a closed socket is left alone.
    if (const State state = locked(currentState); state != State::Initial) {
        const Stream stream = locked(netStream);
        Log::Error(Format("AttemptReconnect called in state {0}. Client connected: {1}", state,
                          stream && stream->IsConnected()));
    }
    Lock lock(mutex);
    if (currentState == State::Closed) return;
    reconnecting = true;
    resetConnection();
    const auto started = std::make_shared<SilentReconnectStarted>();
    started->Exception = exception;
    silentReconnectEvents.push_back(started);
    lock.unlock();

    // The old reader may still be handing over frames, which must come before those of the new connection.
    joinLoops();
    reconnectSocket();
}

void HeskSocket::reconnectSocket() {
    const Clock::time_point start = Clock::now();
    int attempts = 0;
    Lock lock(mutex);
    // The time is checked before each attempt, so a slow one may run past it. With 1000 ms and
    // attempts that fail at once, they start near 0, 200, 400, 600 and 800 ms, five in all.
    for (; currentState == State::Initial && Clock::now() - start < reconnectAttemptDuration; ++attempts) {
        lock.unlock();
        tryConnect();
        lock.lock();
        // Returns at once after a success or a close, so the pause follows failures only.
        writable.wait_for(lock, RetryPause, [this] { return currentState != State::Initial; });
    }
    finishReconnect(attempts, Clock::now() - start, lock);
}

void HeskSocket::tryConnect() {
    try {
        openConnection();
    } catch (...) {
        // After a close the failure is just its consequence. Otherwise nothing is thrown, the
        // state stays Initial and the caller tries again.
        if (!Active()) return;
        const std::exception_ptr failure = std::current_exception();
        const std::exception_ptr socketFailure = core::ExceptionUtil::FindInChain(
            failure, [](const std::exception_ptr& each) { return ExceptionAs<SocketException>(each) != nullptr; });
        if (!socketFailure) return core::ExceptionUtil::LogNetworkException(failure, true);
        // Network errors are to be expected during an outage and are not logged for each attempt.
        if (!core::SocketErrorExtensions::IsNetworkConnectionRelated(codeOf(socketFailure)))
            core::ExceptionUtil::LogNetworkException(socketFailure, true);
    }
}

void HeskSocket::finishReconnect(int tries, Clock::duration elapsed, Lock& lock) {
    const auto report = [&](std::shared_ptr<SilentReconnectEnded> event) {
        event->Exception = exception;
        event->Attempts = tries;
        event->TimeMs = elapsed / milliseconds(1);
        silentReconnectEvents.push_back(std::move(event));
    };
    if (currentState == State::Closed) return;
    // Still Initial means that the time ran out.
    if (currentState == State::Initial) {
        report(std::make_shared<SilentReconnectFailed>());
        // The log's subscribers may use this socket, which is closed only once they have heard why.
        lock.unlock();
        Log::Warning(Format("HeskSocket.FinishReconnect - Failed to reconnected after {0} tries", tries));
        lock.lock();
        return dispose();
    }
    report(std::make_shared<SilentReconnectSucceded>());
    lastPingTime = Clock::now();
    // The pong of the old connection will not come, and waiting for it would stop the pings. The
    // next one is due 3000 ms from now.
    waitingForPong = false;
    // Done before the writer starts, which finds `reconnecting` still set and sends nothing unless
    // the queue starts with the reconnect request.
    writeQueue.UpdateWriteQueueForReconnect(session);
    exception = nullptr;
    // `AttemptReconnect` has joined the old threads, so these assignments do not wait while
    // `mutex` is held.
    startLoops();
}

std::shared_ptr<core::KVREvent> HeskSocket::TryDequeueSilentReconnectEvent() {
    const Lock lock(mutex);
    if (silentReconnectEvents.empty()) return nullptr;
    const auto event = std::move(silentReconnectEvents.front());
    silentReconnectEvents.pop_front();
    return event;
}

}  // namespace kvr::net
