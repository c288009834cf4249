#include "net/websocket/kvr_web_socket.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <utility>

#include "core/errors/exception_util.h"
#include "engine/base/log.h"
#include "engine/network/sockets/socket_error.h"
#include "engine/routines/main_thread.h"
#include "net/json/json.h"

namespace kvr::net {

using namespace engine;

namespace {

constexpr std::chrono::milliseconds RetryPause{50};

/// None for a null message, and for one that cannot be encoded, which is logged.
std::optional<std::string> encode(const Payload& message) {
    const auto value = message.As<Value>();
    if (!message || (value && value->IsNull())) return std::nullopt;
    if (value && value->Is<std::string>()) return value->As<std::string>();
    std::optional<std::string> text;
    Log::Guard([&] { text = JSON::ToJSON(message); });
    return text;
}

std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown";
    }
}

/// The peer's end of the link, which a write can meet before the read that reports the close.
bool endsTheLink(const std::exception_ptr& failure) {
    const auto* socketFailure = core::ExceptionUtil::GetInnerExceptionOfType<SocketException>(failure);
    if (!socketFailure) return false;
    using enum SocketError;
    constexpr std::array ends = {Shutdown, ConnectionReset, ConnectionAborted};
    return std::ranges::find(ends, static_cast<SocketError>(socketFailure->ErrorCode)) != ends.end();
}

}  // namespace

std::size_t FrameQueue::Count() const {
    const auto lock = Lock();
    return frames.size();
}

std::optional<std::string> FrameQueue::Peek() const {
    const auto lock = Lock();
    return frames.empty() ? std::nullopt : std::optional(frames.front());
}

std::optional<std::string> FrameQueue::Take() {
    const auto lock = Lock();
    if (frames.empty()) return std::nullopt;
    std::string frame = std::move(frames.front());
    frames.pop_front();
    return frame;
}

void FrameQueue::Add(std::string frame) {
    const auto lock = Lock();
    frames.push_back(std::move(frame));
    // The frames read the queue; a resting app reads it at once.
    engine::WakeMainThread();
}

struct KVRWebSocket::Core : std::enable_shared_from_this<Core> {
    using Lock = std::unique_lock<std::recursive_mutex>;

    Core(std::string url, WebSocketOptions options) : URL(std::move(url)), options(std::move(options)) {}

    Lock LockUndisposed(const std::string& operation) {
        Lock lock(mutex);
        if (disposed) throw InvalidOperationException("KVRWebSocket." + operation + " called after dispose!");
        return lock;
    }

    std::optional<WebSocketState> State() {
        const Lock lock(mutex);
        if (disposed) return std::nullopt;
        return socket ? socket->State() : WebSocketState::Closed;
    }

    /// Clients are made and ended outside the lock, because both wait for handlers, which take it.
    std::unique_ptr<WebSocketClient> CreateClient() {
        const auto self = shared_from_this();
        auto client = std::make_unique<WebSocketClient>(URL, options);
        client->SetHandlers({.onOpen = std::bind_front(&Core::opened, self),
                             .onMessage = std::bind_front(&Core::received, self),
                             // The match speaks text only: a binary frame is no message of it, and is not answered.
                             .onBinaryMessage =
                                 [](const std::string& bytes) {
                                     engine::Log::Warning("Dropping a binary frame of " + std::to_string(bytes.size()) +
                                                          " bytes.");
                                 },
                             .onError = [self](const std::string& text) { self->onError.Raise(text); },
                             .onClose = [self](WebSocketCloseCode code) { self->onClose.Raise(code); }});
        return client;
    }

    void DropClient() {
        Lock lock(mutex);
        const auto dropped = std::move(socket);
        lock.unlock();
    }

    void SendLoop() {
        Lock lock(mutex);
        while (!disposed) {
            if (sendQueue.empty()) writeInProgress = false;
            if (sendQueue.empty() || !readyToSend()) {
                changed.wait(lock);
                continue;
            }
            Payload message = std::move(sendQueue.front());
            sendQueue.pop_front();
            lock.unlock();
            const std::optional<std::string> text = encode(message);
            lock.lock();
            if (!text) continue;
            // One that the link dropped under or cut short goes again, first, once a connection is open (and
            // greeted) again.
            if (!readyToSend()) {
                sendQueue.push_front(std::move(message));
            } else if (!sendOnce(*text, lock) && !disposed) {
                sendQueue.push_front(std::move(message));
                changed.wait_for(lock, RetryPause, [this] { return disposed; });
            }
        }
        // What is still unsent is dropped.
        sendQueue.clear();
        writeInProgress = false;
    }

    /// A new client has not greeted anybody yet.
    void InstallClient(std::unique_ptr<WebSocketClient> client) {
        socket = std::move(client);
        greeted = false;
    }

    const std::string URL;
    const WebSocketOptions options;
    ConcurrentEvent<> onOpen;
    ConcurrentEvent<const std::string&> onError;
    ConcurrentEvent<const std::string&> onMessage;
    ConcurrentEvent<WebSocketCloseCode> onClose;
    FrameQueue messageQueue;

    /// Guards all that follows. Recursive, because a send may fail inside the call that starts it.
    std::recursive_mutex mutex;
    std::condition_variable_any changed;
    /// Absent for a moment during a reconnect.
    std::unique_ptr<WebSocketClient> socket;
    std::deque<Payload> sendQueue;
    bool disposed = false;
    /// Set by `Write`; cleared by the send loop alone, once the queue is empty and when the loop ends.
    bool writeInProgress = false;
    bool holdUntilGreeted = false;
    /// Whether the current client's connection has been greeted.
    bool greeted = false;
    int opens = 0;

private:
    void opened() {
        {
            const Lock lock(mutex);
            ++opens;
            greeted = false;
            changed.notify_all();
        }
        onOpen.Raise();
    }

    bool readyToSend() { return State() == WebSocketState::Open && (greeted || !holdUntilGreeted); }

    void received(std::string frame) {
        const auto lock = messageQueue.Lock();
        if (!onMessage.Raise(frame)) messageQueue.Add(std::move(frame));
    }

    /// False when it was disposed instead.
    bool await(Lock& lock, const std::function<bool()>& condition) {
        changed.wait(lock, [&] { return disposed || condition(); });
        return !disposed;
    }

    /// False when the send failed, and so is to be made again.
    bool sendOnce(const std::string& text, Lock& lock) {
        sendOutcome.reset();
        socket->SendText(text, std::bind_front(&Core::sendEnded, shared_from_this()));
        if (!await(lock, [this] { return sendOutcome.has_value(); })) return true;
        const std::exception_ptr failure = *sendOutcome;
        if (!failure) return true;
        // A send cut short by a dropped link is no fault of this program: the close reports it, and the text goes
        // again once the connection is open. The peer's reset or close can fail the write before the read has
        // seen it and the state follows.
        const bool cut = State() != WebSocketState::Open || endsTheLink(failure);
        lock.unlock();
        if (cut)
            Log::Warning("A send was cut short by the end of the connection: " + describe(failure));
        else
            Log::Exception(failure);
        lock.lock();
        return false;
    }

    void sendEnded(std::exception_ptr failure) {
        const Lock lock(mutex);
        sendOutcome = std::move(failure);
        changed.notify_all();
    }

    std::optional<std::exception_ptr> sendOutcome;
};

KVRWebSocket::KVRWebSocket(std::string url, WebSocketOptions options)
    : core(std::make_shared<Core>(std::move(url), std::move(options))) {
    core->socket = core->CreateClient();
    sender = std::jthread(&Core::SendLoop, core);
}

const WebSocketOptions& KVRWebSocket::Options() const {
    return core->options;
}

KVRWebSocket::~KVRWebSocket() {
    Dispose();
    core->DropClient();
}

void KVRWebSocket::Connect() {
    core->LockUndisposed("Connect").unlock();
    Log::Guard([this] {
        const Core::Lock lock(core->mutex);
        if (!core->disposed && core->socket) core->socket->Connect();
    });
}

void KVRWebSocket::Reconnect() {
    core->LockUndisposed("Reconnect").unlock();
    core->DropClient();
    Log::Guard([this] {
        auto client = core->CreateClient();
        const Core::Lock lock(core->mutex);
        // Another thread may have disposed or reconnected meanwhile.
        if (core->disposed || core->socket) return;
        core->InstallClient(std::move(client));
        core->socket->Connect();
    });
}

void KVRWebSocket::Write(Payload message) {
    const auto lock = core->LockUndisposed("Write");
    core->sendQueue.push_back(std::move(message));
    core->writeInProgress = true;
    core->changed.notify_all();
}

void KVRWebSocket::HoldEachConnectionUntilGreeted() {
    const auto lock = core->LockUndisposed("HoldEachConnectionUntilGreeted");
    core->holdUntilGreeted = true;
    core->greeted = core->State() == WebSocketState::Open;
}

int KVRWebSocket::Opens() const {
    const Core::Lock lock(core->mutex);
    return core->opens;
}

bool KVRWebSocket::Greet(int connection, std::vector<Payload> greeting,
                         const std::function<bool(const Payload&)>& replaced) {
    const auto lock = core->LockUndisposed("Greet");
    if (core->greeted || connection != core->opens || core->State() != WebSocketState::Open) return false;
    if (replaced) std::erase_if(core->sendQueue, replaced);
    core->sendQueue.insert(core->sendQueue.begin(), std::make_move_iterator(greeting.begin()),
                           std::make_move_iterator(greeting.end()));
    core->greeted = true;
    core->changed.notify_all();
    return true;
}

void KVRWebSocket::Close() {
    const Core::Lock lock(core->mutex);
    if (core->socket) core->socket->Close();
}

void KVRWebSocket::Dispose() {
    const Core::Lock lock(core->mutex);
    core->disposed = true;
    core->changed.notify_all();
    Close();
}

bool KVRWebSocket::Disposed() const {
    return !core->State();
}

bool KVRWebSocket::WriteInProgress() const {
    const Core::Lock lock(core->mutex);
    return core->writeInProgress;
}

bool KVRWebSocket::IsConnected() const {
    const auto state = core->State();
    return state == WebSocketState::Open || state == WebSocketState::Closing;
}

bool KVRWebSocket::ReadyToPing() const {
    return core->State() == WebSocketState::Open;
}

WebSocketState KVRWebSocket::ReadyState() const {
    const auto lock = core->LockUndisposed("ReadyState");
    return *core->State();
}

ConcurrentEvent<>& KVRWebSocket::OnOpen() {
    return core->onOpen;
}

ConcurrentEvent<const std::string&>& KVRWebSocket::OnError() {
    return core->onError;
}

ConcurrentEvent<const std::string&>& KVRWebSocket::OnMessage() {
    return core->onMessage;
}

ConcurrentEvent<WebSocketCloseCode>& KVRWebSocket::OnClose() {
    return core->onClose;
}

FrameQueue& KVRWebSocket::MessageQueue() {
    return core->messageQueue;
}

}  // namespace kvr::net
