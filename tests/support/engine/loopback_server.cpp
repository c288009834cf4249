/*
 * Runs real TCP and TLS connections on the loopback interface for tests. An acceptor thread wraps
 * each accepted socket in a `Peer` and gives it a thread, on which `serve` does the TLS handshake
 * if there is one, runs the script and cuts the connection. Reads go through the peer's `received`
 * buffer, and a connection that ends shows as `PeerGone`, which unwinds the script. One mutex
 * guards the list of connections and the account of processor time.
 */
#include "support/engine/loopback_server.h"

#include "engine/network/c_handle.h"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <system_error>
#include <utility>

namespace kvr::testing {
namespace {

using engine::CHandle;

int openSocket() {
    return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// The address leaves the port at zero, for which the system picks a free one; `getsockname` then
// writes the choice back into the same address.
int bindToFreePort(int socket) {
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(socket, generic, size) != 0 || getsockname(socket, generic, &size) != 0)
        throw std::system_error(errno, std::generic_category(), "bind");
    return ntohs(address.sin_port);
}

/// Only on the server's threads, so that a client that raised the signal would still be caught.
double secondsOf(clockid_t clock) {
    timespec taken{};
    clock_gettime(clock, &taken);
    return static_cast<double>(taken.tv_sec) + static_cast<double>(taken.tv_nsec) / 1e9;
}

// With the signal blocked, a write to a client that has left returns an error, which `Write` turns
// into `PeerGone`. Threads started by the acceptor inherit the mask.
void blockBrokenPipeSignal() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

int stapleStatus(SSL* connection, void* status) {
    const auto& encoded = *static_cast<const std::string*>(status);
    // OpenSSL takes over the buffer and frees it, so it gets a copy of its own.
    SSL_set_tlsext_status_ocsp_resp(connection, OPENSSL_memdup(encoded.data(), encoded.size()), encoded.size());
    return SSL_TLSEXT_ERR_OK;
}

void configure(SSL_CTX* context, const ServerTls& settings) {
    const CHandle<BIO, BIO_free> pem(BIO_new_mem_buf(settings.identity.privateKeyPem.c_str(), -1));
    const CHandle<EVP_PKEY, EVP_PKEY_free> key(PEM_read_bio_PrivateKey(pem.get(), nullptr, nullptr, nullptr));
    SSL_CTX_use_cert_and_key(context, settings.identity.certificate.Native(), key.get(), nullptr, 1);
    // Otherwise a TLS 1.3 server would send session tickets after the handshake, bytes that no
    // script wrote.
    SSL_CTX_set_num_tickets(context, 0);
    if (settings.clientIssuer) {
        X509_STORE_add_cert(SSL_CTX_get_cert_store(context), settings.clientIssuer->Native());
        SSL_CTX_add_client_CA(context, settings.clientIssuer->Native());
        // This asks for a certificate but does not insist: a client without one still gets
        // through, and `ClientSubject` is then empty.
        SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    }
    if (!settings.stapledStatus.empty()) {
        // The context keeps only a pointer to the string, so the settings must outlive the
        // handshake.
        SSL_CTX_set_tlsext_status_arg(context, const_cast<std::string*>(&settings.stapledStatus));
        SSL_CTX_set_tlsext_status_cb(context, stapleStatus);
    }
    if (settings.obsolete) {
        // OpenSSL's higher security levels refuse these old protocol versions.
        SSL_CTX_set_security_level(context, 0);
        SSL_CTX_set_min_proto_version(context, TLS1_VERSION);
        SSL_CTX_set_max_proto_version(context, TLS1_1_VERSION);
    }
}

}  // namespace

Peer::Peer(int socket) : socket(socket) {
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

Peer::~Peer() {
    // Does nothing for a plain connection, whose `tls` is null, and leaves the socket open for the
    // next line to close.
    SSL_free(tls);
    close(socket);
}

void Peer::Secure(const ServerTls& settings) {
    const CHandle<SSL_CTX, SSL_CTX_free> context(SSL_CTX_new(TLS_server_method()));
    configure(context.get(), settings);
    // The connection holds its own reference to the context, which may therefore be released when
    // this method returns.
    tls = SSL_new(context.get());
    SSL_set_fd(tls, socket);
    if (SSL_accept(tls) != 1) throw PeerGone();
}

std::string Peer::ClientSubject() const {
    X509* presented = SSL_get0_peer_certificate(tls);
    return presented ? engine::Certificate(*presented).Subject() : "";
}

bool Peer::Readable(std::chrono::milliseconds wait) {
    // Bytes already buffered here or decrypted by OpenSSL have left the socket, so `poll` would
    // not report them.
    if (!received.empty() || (tls && SSL_pending(tls) > 0)) return true;
    pollfd watched{.fd = socket, .events = POLLIN};
    // A closed connection also wakes `poll`, so the read after a true result may still throw
    // `PeerGone`.
    return poll(&watched, 1, static_cast<int>(wait.count())) != 0;
}

std::string Peer::ReadSome() {
    if (received.empty()) receive();
    return std::exchange(received, {});
}

// Surplus bytes stay in `received` for the next read. A count of zero returns without touching the
// socket, so a request without a body does not block.
std::string Peer::Read(std::size_t count) {
    while (received.size() < count) receive();
    std::string bytes = received.substr(0, count);
    received.erase(0, count);
    return bytes;
}

// The whole buffer is searched after each receive, so a delimiter split between two of them is
// found. From "GET /a" a space yields "GET" and leaves "/a".
std::string Peer::ReadUntil(std::string_view delimiter) {
    while (received.find(delimiter) == std::string::npos) receive();
    std::string bytes = Read(received.find(delimiter));
    Read(delimiter.size());
    return bytes;
}

void Peer::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const long sent = tls ? SSL_write(tls, bytes.data(), static_cast<int>(bytes.size()))
                              : send(socket, bytes.data(), bytes.size(), 0);
        if (sent <= 0) throw PeerGone();
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

void Peer::Stall() {
    for (;;) ReadSome();
}

// Shutting down instead of closing wakes a thread that is blocked on the socket and keeps the
// number reserved until the destructor.
void Peer::Cut() {
    shutdown(socket, SHUT_RDWR);
}

void Peer::Reset() {
    // Lingering for zero seconds makes the close drop unsent data and send a reset.
    const linger abort{.l_onoff = 1, .l_linger = 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    // Closing the connection this way sends a reset, and the number stays a socket for `Cut` and the destructor.
    const int spare = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Closes the old connection and puts the spare socket under its number in one step, so no
    // other thread can be given the number in between.
    dup2(spare, socket);
    close(spare);
}

void Peer::receive() {
    char block[16384];
    const long count = tls ? SSL_read(tls, block, sizeof block) : recv(socket, block, sizeof block, 0);
    if (count <= 0) throw PeerGone();
    received.append(block, static_cast<std::size_t>(count));
}

LoopbackServer::LoopbackServer(Script script, std::optional<ServerTls> tls)
    : script(std::move(script)), tls(std::move(tls)), listener(openSocket()), port(bindToFreePort(listener)) {
    listen(listener, SOMAXCONN);
    // Started last, when the members that it reads are ready.
    acceptor = std::thread([this] { acceptAll(); });
}

// The shutdown makes the blocked `accept4` fail, which ends the acceptor. Only after it is joined
// can no further connection appear, so `CutAll` reaches all that remain, and their threads are
// joined as the list is destroyed.
LoopbackServer::~LoopbackServer() {
    shutdown(listener, SHUT_RDWR);
    acceptor.join();
    close(listener);
    CutAll();
}

std::string LoopbackServer::Address(std::string_view plainScheme, std::string_view path) const {
    return fmt::format("{}{}://127.0.0.1:{}{}", plainScheme, tls ? "s" : "", port, path);
}

void LoopbackServer::CutAll() {
    const std::scoped_lock lock(mutex);
    for (const Connection& connection : connections) {
        // Holding the peer keeps its socket from being closed, and its number from being reused,
        // during the cut.
        if (const auto peer = connection.peer.lock()) peer->Cut();
    }
}

void LoopbackServer::acceptAll() {
    blockBrokenPipeSignal();
    for (int socket; (socket = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        const auto peer = std::make_shared<Peer>(socket);
        const std::scoped_lock lock(mutex);
        // Erasing joins the thread. That cannot deadlock under the lock, because a peer expires
        // only after its `serve` has given up the mutex.
        std::erase_if(connections, [](const Connection& connection) { return connection.peer.expired(); });
        connections.push_back({peer, std::jthread([this, peer] { serve(*peer); })});
    }
}

double LoopbackServer::ThreadSeconds() {
    const std::scoped_lock lock(mutex);
    double seconds = ended;
    // A thread removes its entry under this lock before it ends, so the clocks read here belong to
    // living threads.
    for (const auto& [peer, clock] : running) seconds += secondsOf(clock);
    return seconds;
}

void LoopbackServer::serve(Peer& peer) {
    {
        clockid_t clock{};
        pthread_getcpuclockid(pthread_self(), &clock);
        const std::scoped_lock lock(mutex);
        running.emplace(&peer, clock);
    }
    try {
        if (tls) peer.Secure(*tls);
        script(peer);
    } catch (const PeerGone&) {
        // Clients may leave at any point; whether they should have is for the test to judge.
    } catch (const std::exception& failure) {
        ADD_FAILURE() << "The server's script failed: " << failure.what();
    }
    peer.Cut();
    const std::scoped_lock lock(mutex);
    // Moves the thread's time from `running` to `ended` under one lock, so that `ThreadSeconds`
    // counts it exactly once.
    ended += secondsOf(running.at(&peer));
    running.erase(&peer);
}

// The socket is bound but never listens: the system refuses connections to the port, and the
// binding keeps it from being handed out as free.
ClosedPort::ClosedPort() : socket(openSocket()), port(bindToFreePort(socket)) {}

ClosedPort::~ClosedPort() {
    close(socket);
}

std::string ClosedPort::Address(std::string_view scheme) const {
    return fmt::format("{}://127.0.0.1:{}/", scheme, port);
}

}  // namespace kvr::testing
