#pragma once

#include "engine/network/sockets/io_thread.h"
#include "engine/network/sockets/socket_link.h"
#include "engine/network/tls/tls_options.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvr::engine {

/// A TLS connection over TCP, with blocking calls for worker threads. It connects once.
///
/// One thread may read while another writes, and `Close` from any thread fails whatever is pending with
/// `SocketError::Interrupted`. Failures are `SocketException`s. Share its ownership among the threads that use it.
class TlsStream {
public:
    struct Options {
        /// The name that the server's certificate must bear.
        std::string targetHost;
        TlsOptions tls = {};
        /// Switches off the Nagle delay.
        bool noDelay = false;
        /// Bounds the attempt on each address, and the handshake.
        std::chrono::milliseconds connectTimeout = std::chrono::seconds(10);
    };

    TlsStream();
    ~TlsStream();

    /// Connects to the first of the addresses (see `ResolveHost`) that answers, and authenticates the server.
    /// Also throws `AuthenticationException`, and `ArgumentOutOfRangeException` for a number that is no port.
    void Connect(const std::vector<std::string>& addresses, int port, const Options& options);
    /// Waits for data and returns how many bytes it stored; 0 when the peer has closed.
    std::size_t Read(std::span<char> buffer);
    /// Returns when all of it has been handed to the system.
    void Write(std::string_view bytes);
    /// Does not wait, and may be repeated.
    void Close();

    /// From a successful `Connect` until `Close`, a failure or the end of the stream.
    bool IsConnected() const { return connected && !ended && !closed; }

private:
    /// Starts an operation on the I/O thread and waits for its outcome.
    void await(const std::function<void(SocketLink::Completion)>& start);
    std::size_t transfer(const std::function<void(SocketLink::Transferred)>& start);

    std::atomic<bool> connected = false;
    std::atomic<bool> ended = false;
    std::atomic<bool> closed = false;
    IoThread io;
    /// Shared with the work posted to `io`.
    std::shared_ptr<SocketLink> link;
};

}  // namespace kvr::engine
