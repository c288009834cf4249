/*
 * Runs a WebSocket connection on a thread of its own and lets callers on other threads steer it.
 * Calls change the shared state under `mutex` and post the real work to the I/O thread, where a
 * `WebSocketSession` does it; the session reports back through an observer, which updates the
 * state and raises the handlers. A generation number ties an observer to its connection, so
 * reports from a connection that was replaced or dropped raise no events. Where both locks are
 * needed, `raising` is taken before `mutex`.
 */
#include "engine/network/sockets/web_socket_client.h"

#include "engine/base/log.h"
#include "engine/network/sockets/io_thread.h"
#include "engine/network/sockets/socket_error.h"
#include "engine/network/sockets/web_socket_session.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <utility>

namespace kvr::engine {
namespace {

// How long a peer may take to answer a requested close, as against one whose outcome no longer
// interests the client.
constexpr std::chrono::milliseconds ClosePatience{5000};
constexpr std::chrono::milliseconds DiscardPatience{50};

/// Calls a caller's function, which may be absent and must not unwind the client's thread.
void notify(const auto& callback, auto... arguments) {
    if (callback) Log::Guard([&] { callback(std::move(arguments)...); });
}

}  // namespace

/// The state that callers and the client's thread share. Only the newest connection raises events.
class WebSocketClient::Core : public std::enable_shared_from_this<Core> {
public:
    Core(std::string url, WebSocketOptions options) : url(std::move(url)), options(std::move(options)) {}

    void SetHandlers(WebSocketHandlers replacement) {
        const std::scoped_lock lock(raising);
        handlers = std::make_shared<const WebSocketHandlers>(std::move(replacement));
    }

    /// Read without the lock, since screens ask for it in every frame.
    WebSocketState State() const { return state.load(std::memory_order_acquire); }

    bool WaitUntilClosed(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex);
        return closed.wait_for(lock, timeout, [this] { return state == WebSocketState::Closed; });
    }

    // Also replaces a session that is still closing: its patience shrinks to `DiscardPatience`,
    // and the new generation silences its events. The thread is created on the first call and
    // serves later connections too.
    void Connect(Completion done) {
        const std::scoped_lock lock(mutex);
        if (state == WebSocketState::Connecting || state == WebSocketState::Open)
            throw InvalidOperationException("The WebSocket is already connected or connecting.");
        if (!io) io = std::make_unique<IoThread>();
        close(DiscardPatience);

        state = WebSocketState::Connecting;
        // A stop source cannot be reset once it has been triggered, so a new look-up needs a new
        // one.
        lookUp = {};
        session = WebSocketSession::Create(*io, options, observerFor(++generation, std::move(done)));
        io->Post([session = session, url = url, stop = lookUp.get_token()] { session->Start(url, stop); });
    }

    void SendText(std::string text, Completion done) {
        std::unique_lock lock(mutex);
        if (state != WebSocketState::Open) {
            // `done` may call back into the client, and `mutex` is not recursive.
            lock.unlock();
            return notify(done, std::make_exception_ptr(
                                    MakeSocketException(SocketError::NotConnected, "The WebSocket is not open")));
        }
        // Posting under the lock keeps messages in the order of the calls, and ahead of a `Close`
        // that comes later.
        io->Post([session = session, text = std::move(text), done = std::move(done)]() mutable {
            session->Send(std::move(text), [done](std::exception_ptr failure) { notify(done, failure); });
        });
    }

    void Close() {
        const std::scoped_lock lock(mutex);
        // A repeated call must not restart the patience that is already running.
        if (state != WebSocketState::Closing) close(ClosePatience);
    }

    // Dropping the handlers first waits for one that is running on another thread. `io` is moved
    // out under the lock, and the thread object is destroyed on return, after the unlock.
    void ShutDown() {
        SetHandlers({});
        std::unique_lock lock(mutex);
        close(DiscardPatience);
        const auto thread = std::move(io);
        // The thread needs the lock to finish.
        lock.unlock();
    }

private:
    // Expects `mutex` to be held. An open connection becomes `Closing` and reaches `Closed` only
    // when its session reports the end, whereas one that is still connecting is forgotten at once.
    void close(std::chrono::milliseconds patience) {
        if (state == WebSocketState::Closed) return;
        io->Post([session = session, patience] { session->Close(patience); });
        if (state != WebSocketState::Connecting) {
            state = WebSocketState::Closing;
            return;
        }
        // The look-up blocks the I/O thread, so the `Close` posted above cannot run until it
        // returns.
        lookUp.request_stop();
        forgetSession();
    }

    // Expects `mutex` to be held. Raising the generation makes later reports of this session
    // stale: if it was connection 3, the counter is now 4 and `ifCurrent(3, ...)` returns false.
    void forgetSession() {
        ++generation;
        session.reset();
        state = WebSocketState::Closed;
        closed.notify_all();
    }

    WebSocketSession::Observer observerFor(int connection, Completion done) {
        const auto self = shared_from_this();
        // Shared by `opened` and `ended`, so that the caller's completion runs once. A successful
        // open empties it; otherwise it stays for `ended`, which runs it even for a connection
        // that is no longer current. A cancelled connect has no failure of its own and gets
        // `OperationCanceledException`.
        const auto connected = std::make_shared<Completion>(std::move(done));
        return {
            .opened =
                [=] {
                    if (self->raiseOpen(connection)) notify(std::exchange(*connected, {}), std::exception_ptr());
                },
            .received = [=](std::string message,
                            bool text) { self->raiseMessage(connection, std::move(message), text); },
            .ended =
                [=](WebSocketCloseCode code, std::exception_ptr failure) {
                    self->raiseClose(connection, code, failure);
                    if (*connected)
                        notify(*connected, failure ? failure : std::make_exception_ptr(OperationCanceledException()));
                },
        };
    }

    /// Applies `change` to the state if the connection is still the client's, and tells whether it was.
    bool ifCurrent(int connection, const std::function<void()>& change) {
        const std::scoped_lock lock(mutex);
        if (connection != generation) return false;
        change();
        return true;
    }

    /// The copy lets a handler replace the handlers while it runs.
    void raise(auto WebSocketHandlers::* event, auto... arguments) {
        const auto current = handlers;
        notify(*current.*event, std::move(arguments)...);
    }

    bool raiseOpen(int connection) {
        const std::scoped_lock lock(raising);
        if (!ifCurrent(connection, [this] { state = WebSocketState::Open; })) return false;
        raise(&WebSocketHandlers::onOpen);
        return true;
    }

    // The empty change only asks whether the connection is still current.
    void raiseMessage(int connection, std::string message, bool text) {
        const std::scoped_lock lock(raising);
        if (!ifCurrent(connection, [] {})) return;
        const bool binary = !text && handlers->onBinaryMessage;
        raise(binary ? &WebSocketHandlers::onBinaryMessage : &WebSocketHandlers::onMessage, std::move(message));
    }

    // The state is `Closed` before the handlers run, so a handler may connect again right away. It
    // also means that `WaitUntilClosed` can return before `onClose` has been called.
    void raiseClose(int connection, WebSocketCloseCode code, const std::exception_ptr& failure) {
        const std::scoped_lock lock(raising);
        if (!ifCurrent(connection, [this] { forgetSession(); })) return;
        if (failure) raise(&WebSocketHandlers::onError, MessageOf(failure));
        raise(&WebSocketHandlers::onClose, code);
    }

    const std::string url;
    const WebSocketOptions options;

    /// Held while a handler runs, and taken before `mutex`.
    std::recursive_mutex raising;
    std::shared_ptr<const WebSocketHandlers> handlers = std::make_shared<const WebSocketHandlers>();

    std::mutex mutex;
    std::condition_variable closed;
    /// Changed only under `mutex`.
    std::atomic<WebSocketState> state = WebSocketState::Closed;
    // The number of the newest connection, guarded by `mutex`.
    int generation = 0;
    std::stop_source lookUp;
    std::unique_ptr<IoThread> io;
    std::shared_ptr<WebSocketSession> session;
};

WebSocketClient::WebSocketClient(std::string url, WebSocketOptions options)
    : core(std::make_shared<Core>(std::move(url), std::move(options))) {}

WebSocketClient::~WebSocketClient() {
    core->ShutDown();
}

void WebSocketClient::SetHandlers(WebSocketHandlers handlers) {
    core->SetHandlers(std::move(handlers));
}

WebSocketState WebSocketClient::State() const {
    return core->State();
}

void WebSocketClient::Connect(Completion done) {
    core->Connect(std::move(done));
}

void WebSocketClient::SendText(std::string text, Completion done) {
    core->SendText(std::move(text), std::move(done));
}

void WebSocketClient::Close() {
    core->Close();
}

bool WebSocketClient::WaitUntilClosed(std::chrono::milliseconds timeout) const {
    return core->WaitUntilClosed(timeout);
}

}  // namespace kvr::engine
