/*
 * Turns the asynchronous operations of a `SocketLink` into blocking calls. `await` posts an
 * operation to the I/O thread and sleeps on a promise until the completion arrives; `transfer`
 * builds on it to bring back a byte count, and refuses to run until `Connect` has finished the TLS
 * handshake. Atomic flags carry the stream's progress between the threads that read, write and
 * close.
 */
#include "engine/network/sockets/tls_stream.h"

#include "engine/network/sockets/socket_error.h"

#include <cstdint>
#include <future>
#include <utility>

namespace kvr::engine {

TlsStream::TlsStream() : link(std::make_shared<SocketLink>(*io.Context())) {}

TlsStream::~TlsStream() {
    Close();
}

void TlsStream::Connect(const std::vector<std::string>& addresses, int port, const Options& options) {
    if (!std::in_range<std::uint16_t>(port)) throw ArgumentOutOfRangeException("port");
    if (connected) throw InvalidOperationException("The stream is already connected.");
    try {
        await([&](auto done) {
            link->Connect(addresses, port, options.noDelay, options.connectTimeout, std::move(done));
        });
        await(
            [&](auto done) { link->Secure(options.targetHost, options.tls, options.connectTimeout, std::move(done)); });
    } catch (...) {
        Close();
        throw;
    }
    connected = true;
}

std::size_t TlsStream::Read(std::span<char> buffer) {
    const std::size_t count = transfer([&](auto done) { link->ReadSome(buffer, std::move(done)); });
    // An empty buffer also yields 0, which says nothing about the peer.
    if (count == 0 && !buffer.empty()) ended = true;
    return count;
}

void TlsStream::Write(std::string_view bytes) {
    // The link may take only a part: of 10 bytes, 4 may go in one round and the other 6 in the
    // next.
    while (!bytes.empty()) {
        const std::size_t count = transfer([&](auto done) { link->WriteSome(bytes, std::move(done)); });
        if (count == 0) throw MakeSocketException(SocketError::Shutdown, "The peer has closed the connection");
        bytes.remove_prefix(count);
    }
}

void TlsStream::Close() {
    // Set before the link is closed, so that an operation which fails because of it finds the flag
    // and reports `Interrupted`.
    closed = true;
    io.Post([link = link] { link->Close(); });
}

void TlsStream::await(const std::function<void(SocketLink::Completion)>& start) {
    const auto outcome = std::make_shared<std::promise<std::exception_ptr>>();
    // Capturing `start` by reference is sound because this call blocks until the completion has
    // run.
    io.Post([&start, outcome] {
        start([outcome](std::exception_ptr failure) { outcome->set_value(std::move(failure)); });
    });
    const std::exception_ptr failure = outcome->get_future().get();
    if (!failure) return;

    ended = true;
    if (closed) throw MakeSocketException(SocketError::Interrupted, "The stream was closed");
    std::rethrow_exception(failure);
}

std::size_t TlsStream::transfer(const std::function<void(SocketLink::Transferred)>& start) {
    // Before the handshake the link would carry the bytes in the clear.
    if (!connected) throw MakeSocketException(SocketError::NotConnected, "The stream is not connected");
    std::size_t transferred = 0;
    await([&](SocketLink::Completion done) {
        start([&transferred, done](const boost::system::error_code& error, std::size_t count) {
            transferred = count;
            done(SocketLink::FailureOf(error));
        });
    });
    return transferred;
}

}  // namespace kvr::engine
