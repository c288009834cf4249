#pragma once

#include "engine/network/sockets/io_thread.h"
#include "engine/network/sockets/web_socket_client.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace kvr::engine {

/// One connection of a `WebSocketClient`, from the name look-up to its end. Use it only on the thread it was made for.
class WebSocketSession {
public:
    using Completion = WebSocketClient::Completion;

    struct Observer {
        std::function<void()> opened;
        /// A whole message, and whether it came as text rather than as binary.
        std::function<void(std::string, bool)> received;
        /// The last call, made exactly once. The failure is null after an orderly close.
        std::function<void(WebSocketCloseCode, std::exception_ptr)> ended;
    };

    static std::shared_ptr<WebSocketSession> Create(const IoThread& io, WebSocketOptions options, Observer observer);
    virtual ~WebSocketSession() = default;

    /// Blocks the thread for the name look-up, which `stop` cuts short.
    virtual void Start(const std::string& url, std::stop_token stop) = 0;
    virtual void Send(std::string text, Completion done) = 0;
    /// Says goodbye behind the queued messages, and drops the link when that has not ended within `patience`.
    virtual void Close(std::chrono::milliseconds patience) = 0;
};

}  // namespace kvr::engine
