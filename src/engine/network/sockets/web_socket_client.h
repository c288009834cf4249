#pragma once

#include "engine/network/tls/tls_options.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace kvr::engine {

enum class WebSocketState { Connecting, Open, Closing, Closed };

/// The status codes of RFC 6455. A peer may send others.
enum class WebSocketCloseCode {
    NotSet = 0,
    Normal = 1000,
    Away = 1001,
    ProtocolError = 1002,
    UnsupportedData = 1003,
    Undefined = 1004,
    NoStatus = 1005,
    Abnormal = 1006,
    InvalidData = 1007,
    PolicyViolation = 1008,
    TooBig = 1009,
    MandatoryExtension = 1010,
    ServerError = 1011,
    TlsHandshakeFailure = 1015,
};

/// A client's events. They come one at a time on the client's own thread; an exception from one is logged.
struct WebSocketHandlers {
    std::function<void()> onOpen = {};
    /// One whole text message; also a binary one when there is no `onBinaryMessage`.
    std::function<void(std::string)> onMessage = {};
    /// One whole binary message.
    std::function<void(std::string)> onBinaryMessage = {};
    /// A failed connect or a broken link; `onClose` follows.
    std::function<void(const std::string&)> onError = {};
    /// `Normal` after a local close, the peer's code after its close, otherwise `Abnormal` or `TlsHandshakeFailure`.
    std::function<void(WebSocketCloseCode)> onClose = {};
};

struct WebSocketOptions {
    TlsOptions tls = {};
    /// Bounds each step of connecting.
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(15);
    /// A silent peer is pinged half-way through this time, and counts as gone at its end.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(60);
};

/// A client for one "ws://" or "wss://" address. Every operation may be called from any thread, its handlers included.
/// After a close it can connect again.
class WebSocketClient {
public:
    /// Runs on the client's thread with the operation's failure, or null.
    using Completion = std::function<void(std::exception_ptr)>;

    explicit WebSocketClient(std::string url, WebSocketOptions options = {});
    /// Unhooks the handlers and closes, giving the peer only a moment to answer.
    ~WebSocketClient();

    /// Waits for a handler that is running on another thread, so none of the old ones runs after this returns.
    /// Do not call it under a lock that a handler takes.
    void SetHandlers(WebSocketHandlers handlers);
    void Unhook() { SetHandlers({}); }

    WebSocketState State() const;
    /// Starts connecting. Throws `InvalidOperationException` while connecting or open; a close that is still under way
    /// goes on without events.
    void Connect(Completion done = {});
    /// Messages go out in the order of these calls. Unless the client is open, `done` gets the failure at once.
    void SendText(std::string text, Completion done = {});
    /// Starts closing, behind the messages already sent. A connect that is under way is dropped without any event.
    void Close();
    /// Whether the client was closed, or became so within `timeout`.
    bool WaitUntilClosed(std::chrono::milliseconds timeout) const;

private:
    class Core;
    std::shared_ptr<Core> core;
};

}  // namespace kvr::engine
