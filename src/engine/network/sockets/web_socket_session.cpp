/*
 * Carries one WebSocket connection through look-up, TCP connect, optional TLS, upgrade, messages
 * and close, on top of Beast. The connecting steps are chained through `then`, which ends the
 * session at the first failure; after that a read is kept pending while writes go out one by one
 * from a queue. However the connection finishes, control arrives at `end`, which closes the link
 * and tells the observer. The flags and the queue have no lock, so the methods and the completions
 * must run on the same thread.
 */
#include "engine/network/sockets/web_socket_session.h"

#include "engine/network/sockets/resolver.h"
#include "engine/network/sockets/socket_error.h"
#include "engine/network/sockets/socket_link.h"
#include "engine/network/url.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <deque>
#include <utility>

namespace kvr::engine {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using boost::system::error_code;

/// Presents a `SocketLink` as the stream that Beast expects, so that one instantiation serves "ws" and "wss".
struct LinkStream {
    using executor_type = asio::io_context::executor_type;

    explicit LinkStream(asio::io_context& context) : executor(context.get_executor()), link(context) {}

    executor_type get_executor() const { return executor; }

    // Only the first buffer of the sequence is filled. That satisfies a "read some" operation,
    // whose caller asks again for the rest.
    void async_read_some(const auto& buffers, auto handler) {
        const asio::mutable_buffer buffer = beast::buffers_front(buffers);
        link.ReadSome({static_cast<char*>(buffer.data()), buffer.size()}, copyable(std::move(handler)));
    }

    void async_write_some(const auto& buffers, auto handler) {
        const asio::const_buffer buffer = beast::buffers_front(buffers);
        link.WriteSome({static_cast<const char*>(buffer.data()), buffer.size()}, copyable(std::move(handler)));
    }

    // `SocketLink` takes its callbacks as copyable functions, while Beast's handlers may be
    // move-only. The copies share one handler through the pointer.
    template <class Handler>
    static SocketLink::Transferred copyable(Handler handler) {
        return [shared = std::make_shared<Handler>(std::move(handler))](const error_code& error, std::size_t count) {
            (*shared)(error, count);
        };
    }

    // Beast finds this function and `async_teardown` by argument-dependent lookup when it has to
    // drop the connection or finish a close.
    friend void beast_close_socket(LinkStream& stream) { stream.link.Close(); }

    template <class Handler>
    friend void async_teardown(beast::role_type, LinkStream& stream, Handler&& handler) {
        stream.link.Close();
        // Posted rather than called, since an asynchronous operation must not run its handler from
        // within the call that starts it.
        asio::post(stream.executor, beast::bind_front_handler(std::forward<Handler>(handler), error_code()));
    }

    executor_type executor;
    SocketLink link;
};

// End of file and Beast's own timeout get a specific error here; the remaining codes are left to
// the link's translation.
std::exception_ptr failureOf(const error_code& error) {
    if (!error) return nullptr;
    if (error == asio::error::eof)
        return std::make_exception_ptr(MakeSocketException(SocketError::ConnectionReset, "The connection was dropped"));
    if (error == beast::error::timeout)
        return std::make_exception_ptr(MakeSocketException(SocketError::TimedOut, "The server did not answer in time"));
    return SocketLink::FailureOf(error);
}

class BeastSession final : public WebSocketSession, public std::enable_shared_from_this<BeastSession> {
public:
    BeastSession(const IoThread& io, WebSocketOptions options, Observer observer)
        : context(io.Context()),
          options(std::move(options)),
          observer(std::move(observer)),
          stream(*context),
          closeDeadline(*context) {}

    // Runs the look-up synchronously. An unusable address and a failed look-up are reported
    // through `end`, like later failures, so nothing is thrown to the I/O thread.
    void Start(const std::string& address, std::stop_token stop) override {
        try {
            const auto parsed = Url::Parse(address);
            if (!parsed || (parsed->scheme != "ws" && parsed->scheme != "wss"))
                throw ArgumentException("The address is not a WebSocket address.");
            url = *parsed;
            link().Connect(ResolveHost(url.host, std::move(stop)), url.port, true, options.connectTimeout,
                           then(&BeastSession::secure));
        } catch (...) {
            end(WebSocketCloseCode::Abnormal, std::current_exception());
        }
    }

    void Send(std::string text, Completion done) override {
        // Beast permits one write at a time, so the front entry is the one being written. With
        // three messages queued, the first call starts a write and the other two wait for
        // `writeNext` to reach them. The front text must stay in place meanwhile, and appending to
        // a deque does not move its elements.
        outgoing.push_back({std::move(text), std::move(done)});
        if (outgoing.size() == 1) writeNext();
    }

    // May be called again with another patience: setting the timer anew cancels the earlier wait,
    // so a 5000 ms close can be cut to 50 ms. Before the upgrade there is nobody to say goodbye
    // to, and the session ends at once.
    void Close(std::chrono::milliseconds patience) override {
        if (ended) return;
        if (!opened) return end(WebSocketCloseCode::Normal, nullptr);
        closeDeadline.expires_after(patience);
        closeDeadline.async_wait([self = shared_from_this()](error_code cancelled) {
            if (!cancelled) self->end(WebSocketCloseCode::Normal, nullptr);
        });
        // With messages still queued, the goodbye is left to the write that empties the queue.
        if (!std::exchange(closing, true) && outgoing.empty()) sayGoodbye();
    }

private:
    struct Outgoing {
        std::string text;
        Completion done;
    };

    SocketLink& link() { return stream.next_layer().link; }

    /// Takes the next step of connecting, unless the last one failed or the session has ended meanwhile.
    SocketLink::Completion then(void (BeastSession::*step)()) {
        // Holding `self` keeps the session alive while a step is pending. The session may be
        // closed during that time, hence the check of `ended` before going on.
        return [self = shared_from_this(), step](const std::exception_ptr& failure) {
            if (self->ended) return;
            if (!failure) return (*self.*step)();
            self->end(ExceptionAs<AuthenticationException>(failure) ? WebSocketCloseCode::TlsHandshakeFailure
                                                                    : WebSocketCloseCode::Abnormal,
                      failure);
        };
    }

    void secure() {
        if (url.scheme == "ws") return upgrade();
        link().Secure(url.host, options.tls, options.connectTimeout, then(&BeastSession::upgrade));
    }

    void upgrade() {
        // The last value turns on keep-alive pings within the idle time.
        stream.set_option(websocket::stream_base::timeout{options.connectTimeout, options.idleTimeout, true});
        // Sends a message as a single frame instead of splitting it at the size of the write
        // buffer.
        stream.auto_fragment(false);
        stream.async_handshake(url.Authority(), url.target,
                               [next = then(&BeastSession::open)](error_code error) { next(failureOf(error)); });
    }

    void open() {
        opened = true;
        // The read is started first but cannot complete inside this call, so the observer still
        // hears `opened` before `received`.
        readNext();
        observer.opened();
    }

    void readNext() {
        stream.async_read(incoming, [self = shared_from_this()](error_code error, std::size_t) {
            if (self->ended) return;
            if (error) return self->endAfter(error);
            self->observer.received({static_cast<const char*>(self->incoming.data().data()), self->incoming.size()},
                                    self->stream.got_text());
            // The message was copied into a string for the observer. Without this the next message
            // would be appended to the old one.
            self->incoming.clear();
            self->readNext();
        });
    }

    /// A failed write only fails its message: the pending read meets the same fault and ends the session.
    void writeNext() {
        stream.async_write(asio::buffer(outgoing.front().text),
                           [self = shared_from_this()](error_code error, std::size_t) {
                               // Taken out before the entry is removed. It runs last, when the
                               // next write or the goodbye has already been started.
                               const Completion done = std::move(self->outgoing.front().done);
                               self->outgoing.pop_front();
                               if (!self->outgoing.empty())
                                   self->writeNext();
                               else if (self->closing)
                                   self->sayGoodbye();
                               done(failureOf(error));
                           });
    }

    void sayGoodbye() {
        // The session may have ended while the last write was pending.
        if (ended) return;
        stream.async_close(websocket::close_code::normal,
                           [self = shared_from_this()](error_code) { self->end(WebSocketCloseCode::Normal, nullptr); });
    }

    // Once this side is closing, a read error is the expected result and counts as `Normal`. A
    // peer that closes with 1001 gives `Away`; one that sends no code leaves 0, which becomes
    // `NoStatus`. Other errors mean that the link broke.
    void endAfter(const error_code& readError) {
        if (closing) return end(WebSocketCloseCode::Normal, nullptr);
        if (readError != websocket::error::closed) return end(WebSocketCloseCode::Abnormal, failureOf(readError));
        const auto code = static_cast<WebSocketCloseCode>(stream.reason().code);
        end(code == WebSocketCloseCode::NotSet ? WebSocketCloseCode::NoStatus : code, nullptr);
    }

    // Several paths can arrive here for the same connection, such as the goodbye, its deadline and
    // the failing read; the first one decides the outcome. Closing the link makes pending
    // operations complete, and their handlers then find `ended` set.
    void end(WebSocketCloseCode code, std::exception_ptr failure) {
        if (std::exchange(ended, true)) return;
        link().Close();
        closeDeadline.cancel();
        // Stops Beast's timer, which would keep the thread running.
        stream.set_option(
            websocket::stream_base::timeout{websocket::stream_base::none(), websocket::stream_base::none(), false});
        // Emptying the member releases what the callbacks hold. The client's core owns the session
        // and the observer refers to the core, so this breaks the cycle.
        std::exchange(observer, {}).ended(code, std::move(failure));
    }

    // Declared before the stream and the timer so that it is destroyed after them.
    std::shared_ptr<asio::io_context> context;
    WebSocketOptions options;
    Observer observer;
    Url url;
    // The `false` compiles out the compression extension.
    websocket::stream<LinkStream, false> stream;
    asio::steady_timer closeDeadline;
    beast::flat_buffer incoming;
    std::deque<Outgoing> outgoing;
    bool opened = false;
    bool closing = false;
    bool ended = false;
};

}  // namespace

std::shared_ptr<WebSocketSession> WebSocketSession::Create(const IoThread& io, WebSocketOptions options,
                                                           Observer observer) {
    return std::make_shared<BeastSession>(io, std::move(options), std::move(observer));
}

}  // namespace kvr::engine
