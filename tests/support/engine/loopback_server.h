#pragma once

#include "support/engine/test_authority.h"

#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include <time.h>

struct ssl_st;

namespace kvr::testing {

struct ServerTls {
    Identity identity;
    /// When set, the server asks for a client certificate of this issuer's.
    std::optional<engine::Certificate> clientIssuer = {};
    /// See `TestAuthority::StatusOf`.
    std::string stapledStatus = {};
    /// Speaks only protocol versions before TLS 1.2.
    bool obsolete = false;
};

/// Thrown by a `Peer` whose connection has ended; it quietly ends the script.
struct PeerGone : std::runtime_error {
    PeerGone() : runtime_error("The connection has ended.") {}
};

/// The server's end of one connection. Its calls block.
class Peer {
public:
    explicit Peer(int socket);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    void Secure(const ServerTls& settings);
    /// The subject of the client's certificate; empty when it presented none.
    std::string ClientSubject() const;

    /// Whether bytes wait to be read, or come within that time.
    bool Readable(std::chrono::milliseconds wait);
    std::string ReadSome();
    std::string Read(std::size_t count);
    /// Up to and without the delimiter.
    std::string ReadUntil(std::string_view delimiter);
    void Write(std::string_view bytes);
    /// Says nothing more until the client or the server goes away.
    [[noreturn]] void Stall();
    /// Ends the connection without a TLS farewell. Any thread.
    void Cut();
    /// Ends the connection with a reset and no farewell, as a peer that is gone does: the client's next write fails.
    void Reset();

private:
    void receive();

    int socket;
    ssl_st* tls = nullptr;
    std::string received;
};

/// A real server on a free port of 127.0.0.1. It runs the script for each connection on a thread of its own, and cuts
/// the connection when the script ends. Declare it after whatever the script uses.
class LoopbackServer {
public:
    using Script = std::function<void(Peer&)>;

    explicit LoopbackServer(Script script, std::optional<ServerTls> tls = {});
    ~LoopbackServer();

    int Port() const { return port; }
    /// Such as "https://127.0.0.1:40000/path" for ("http", "/path") on a server with TLS.
    std::string Address(std::string_view plainScheme, std::string_view path) const;
    /// Cuts the connections made so far, and goes on accepting.
    void CutAll();
    /// The processor time that the connections' threads have taken so far, so that a measurement of the client in
    /// the same process can leave the server out.
    double ThreadSeconds();

private:
    struct Connection {
        std::weak_ptr<Peer> peer;
        std::jthread thread;
    };

    void acceptAll();
    void serve(Peer& peer);

    Script script;
    std::optional<ServerTls> tls;
    int listener;
    int port;
    std::mutex mutex;
    /// The clocks of the connections' threads that still run, and what those that ended took. Before the
    /// connections, whose threads end with them.
    std::map<const Peer*, clockid_t> running;
    double ended = 0;
    std::list<Connection> connections;
    std::thread acceptor;
};

/// A port of 127.0.0.1 that refuses connections for as long as this lives.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int Port() const { return port; }
    std::string Address(std::string_view scheme) const;

private:
    int socket;
    int port;
};

}  // namespace kvr::testing
