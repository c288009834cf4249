#pragma once

#include "engine/network/tls/tls_options.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace boost::asio {
class io_context;
}
namespace boost::system {
class error_code;
}

namespace kvr::engine {

/// An asynchronous TCP connection, with or without TLS, under both `TlsStream` and `WebSocketClient`.
/// Use it only on its context's thread.
class SocketLink {
public:
    /// Gets the failure, or null.
    using Completion = std::function<void(std::exception_ptr)>;
    using Transferred = std::function<void(const boost::system::error_code&, std::size_t)>;

    explicit SocketLink(boost::asio::io_context& context);
    ~SocketLink();

    /// Tries the addresses in turn, each for at most `timeout`.
    void Connect(std::vector<std::string> addresses, int port, bool noDelay, std::chrono::milliseconds timeout,
                 Completion done);
    void Secure(const std::string& targetHost, TlsOptions options, std::chrono::milliseconds timeout, Completion done);
    /// The end of the stream is Asio's `eof`, with or without a TLS farewell.
    void ReadSome(std::span<char> buffer, Transferred done);
    void WriteSome(std::span<const char> bytes, Transferred done);
    /// Fails pending and later operations.
    void Close();

    /// The `SocketException` for the outcome of a read or write; null for success and for the end of the stream.
    static std::exception_ptr FailureOf(const boost::system::error_code& error);

private:
    class Impl;
    std::shared_ptr<Impl> impl;
};

}  // namespace kvr::engine
