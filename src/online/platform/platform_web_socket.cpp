#include "online/platform/platform_web_socket.h"

#include <fmt/core.h>

#include <boost/describe/enum_to_string.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/network/sockets/web_socket_client.h"
#include "online/platform/json_helper.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_util.h"

namespace kvr::online {
namespace {

namespace Log = engine::Log;

/// Shared by every platform socket of the process.
struct SocketLock {
    std::mutex mutex;
};

std::mutex& classLock() {
    return engine::Global<SocketLock>::Get().mutex;
}

bool isOpen(SocketState state) {
    return state == SocketState::Connected || state == SocketState::Authenticated;
}

}  // namespace

/// What the client's threads and the send loop share with the socket; it outlives the socket for as long as they
/// hold it. The fields without atomics are guarded by the class lock.
struct PlatformWebSocket::Core {
    std::string client;
    std::shared_ptr<engine::WebSocketClient> socket;
    std::shared_ptr<TypedMessageDispatcher> dispatcher;
    std::shared_ptr<const core::PlatformToken> token;
    std::deque<OutgoingMessagePtr> outgoing;
    bool closeRequested = false;
    std::atomic<SocketState> state = SocketState::Disconnected;
    std::atomic<int> opens = 0;
    std::atomic<bool> disposed = false;
    std::condition_variable wake;

    void setState(SocketState value) {
        {
            const std::scoped_lock lock(classLock());
            state = value;
        }
        wake.notify_all();
    }

    void queue(TypedMessagePtr message) const {
        try {
            if (dispatcher) dispatcher->QueueMessage(std::move(message));
        } catch (const engine::ObjectDisposedException&) {
            // The socket is being disposed, and nobody waits for this any more.
        }
    }

    void onOpen() {
        std::unique_lock lock(classLock());
        if (state == SocketState::Closing) {
            const auto closing = socket;
            lock.unlock();
            if (closing) closing->Close();
            return;
        }
        if (state != SocketState::Connecting) return;
        // In front of whatever was written while connecting, so that every connection begins with it.
        if (token) outgoing.push_front(std::make_shared<Authenticate>(client, *token));
        ++opens;
        state = SocketState::Connected;
        lock.unlock();
        wake.notify_all();
        queue(std::make_shared<SocketConnected>());
    }

    void onClose(engine::WebSocketCloseCode code) {
        std::unique_lock lock(classLock());
        outgoing.clear();
        // A close that was asked for here never reconnects, however the link then ends: a connect cut short while
        // closing reports itself as abnormal.
        const bool clean = code == engine::WebSocketCloseCode::Normal || closeRequested;
        closeRequested = false;
        if (state != SocketState::Disposed) state = SocketState::Disconnected;
        lock.unlock();
        wake.notify_all();
        queue(std::make_shared<SocketDisconnected>(clean));
    }

    void onMessage(const std::string& frame) const {
        if (TypedMessagePtr message = PlatformUtil::ReadFrame(frame)) queue(std::move(message));
    }

    /// The send loop: one message at a time, in queue order, each once its send has completed.
    static void sendAll(const std::shared_ptr<Core>& core) {
        std::unique_lock lock(classLock());
        while (true) {
            core->wake.wait(lock, [&] { return core->disposed || (isOpen(core->state) && !core->outgoing.empty()); });
            if (core->disposed) return;
            const OutgoingMessagePtr message = std::move(core->outgoing.front());
            core->outgoing.pop_front();
            auto socket = core->socket;
            lock.unlock();
            const auto sent = core->send(socket, *message);
            // This may be the last reference once the socket is disposed, and dropping the client waits for its
            // running handlers, which take the class lock: drop it before taking the lock again.
            socket.reset();
            lock.lock();
            if (sent) core->wake.wait(lock, [&] { return *sent || core->disposed; });
        }
    }

    /// Null when nothing went out; otherwise a flag that the completion sets, under the class lock.
    std::shared_ptr<bool> send(const std::shared_ptr<engine::WebSocketClient>& socket,
                               const OutgoingWebSocketMessage& message) {
        if (!socket) return nullptr;
        std::string text;
        try {
            text = JsonHelper::SerializeApi(message);
        } catch (...) {
            Log::CurrentException();
            return nullptr;
        }
        auto sent = std::make_shared<bool>(false);
        socket->SendText(std::move(text), [sent, self = weakSelf.lock()](std::exception_ptr error) {
            // A send that the close or the disposal cut short is no failure of its own.
            if (error && self && !self->disposed && isOpen(self->state)) Log::Exception(error);
            {
                const std::scoped_lock lock(classLock());
                *sent = true;
            }
            if (self) self->wake.notify_all();
        });
        return sent;
    }

    std::weak_ptr<Core> weakSelf;
};

PlatformWebSocket::PlatformWebSocket(std::string url, std::string client, bool logEnabled)
    : core(std::make_shared<Core>()), dispatcher(std::make_shared<TypedMessageDispatcher>()), logEnabled(logEnabled) {
    Log::Info("PlatformWebSocket: url: '" + url + "'");
    core->weakSelf = core;
    core->client = std::move(client);
    core->dispatcher = dispatcher;
    core->socket = std::make_shared<engine::WebSocketClient>(std::move(url), OnlineTls::SocketOptions());
    // The handlers hold the core until `Dispose` unhooks them.
    core->socket->SetHandlers({
        .onOpen = [core = core] { core->onOpen(); },
        .onMessage = [core = core](const std::string& frame) { core->onMessage(frame); },
        .onError = [](const std::string&) {},
        .onClose = [core = core](engine::WebSocketCloseCode code) { core->onClose(code); },
    });
    dispatcher->AddHandler(TypedHandler<Authenticated>(this, &PlatformWebSocket::onAuthenticated));
    sender = std::jthread([core = core] { Core::sendAll(core); });
}

PlatformWebSocket::~PlatformWebSocket() {
    Dispose();
}

void PlatformWebSocket::Connect(std::shared_ptr<const core::PlatformToken> token) {
    std::unique_lock lock(classLock());
    core->token = std::move(token);
    if (!core->socket || core->state != SocketState::Disconnected) return;
    core->state = SocketState::Connecting;
    core->closeRequested = false;
    const auto socket = core->socket;
    lock.unlock();
    try {
        socket->Connect();
    } catch (...) {
        Log::CurrentException();
        core->setState(SocketState::Disconnected);
    }
}

void PlatformWebSocket::Write(OutgoingMessagePtr message) {
    std::unique_lock lock(classLock());
    const SocketState state = core->state;
    if (!message) return;
    if (state == SocketState::Disconnected || state == SocketState::Closing || state == SocketState::Disposed) {
        lock.unlock();
        return Log::Error("Trying to send a message when the socket is disconnected!");
    }
    if (message->RequiresAuthentication() && state != SocketState::Authenticated) {
        lock.unlock();
        return Log::Error("Trying to send a message that requires authentication before the user is authenticated!");
    }
    core->outgoing.push_back(std::move(message));
    lock.unlock();
    core->wake.notify_all();
}

void PlatformWebSocket::Disconnect() {
    Log::Info(fmt::format("PlatformWebSocket.Disconnect State: {}", boost::describe::enum_to_string(State(), "")));
    std::unique_lock lock(classLock());
    std::shared_ptr<engine::WebSocketClient> closing;
    if (isOpen(core->state)) {
        core->outgoing.clear();
        closing = core->socket;
    } else if (core->state != SocketState::Connecting) {
        return;
    }
    core->state = SocketState::Closing;
    core->closeRequested = true;
    lock.unlock();
    core->wake.notify_all();
    if (closing) closing->Close();
}

void PlatformWebSocket::Dispose() {
    if (core->disposed.exchange(true)) return;
    std::shared_ptr<engine::WebSocketClient> socket;
    {
        const std::scoped_lock lock(classLock());
        socket = std::move(core->socket);
        core->outgoing.clear();
    }
    core->wake.notify_all();
    // Outside the lock: unhooking waits for a running handler, which may be taking it.
    if (socket) {
        socket->Unhook();
        socket->Close();
        socket->WaitUntilClosed(std::chrono::milliseconds(1000));
        socket.reset();
    }
    if (dispatcher) dispatcher->Dispose();
    dispatcher.reset();
    core->dispatcher.reset();
    core->setState(SocketState::Disposed);
    if (sender.joinable()) sender.join();
}

SocketState PlatformWebSocket::State() const {
    return core->state;
}

bool PlatformWebSocket::Connected() const {
    return isOpen(State());
}

int PlatformWebSocket::Opens() const {
    return core->opens;
}

void PlatformWebSocket::onAuthenticated(const std::shared_ptr<Authenticated>&) {
    std::unique_lock lock(classLock());
    if (core->state != SocketState::Connected) return;
    core->state = SocketState::Authenticated;
    lock.unlock();
    core->wake.notify_all();
}

}  // namespace kvr::online
