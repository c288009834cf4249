/*
 * Carries a TCP connection through Asio's asynchronous calls: dialling addresses in turn, an
 * optional TLS handshake, then reads and writes. The public class forwards to a shared
 * implementation, which pending handlers keep alive. Connecting and the handshake share one timer,
 * so they must not overlap; when it fires it closes the socket, and the failed operation is then
 * reported as a time-out.
 */
#include "engine/network/sockets/socket_link.h"

#include "engine/crypto/cipher.h"
#include "engine/crypto/openssl_library.h"
#include "engine/network/sockets/socket_error.h"
#include "engine/network/tls/tls_policy.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>

#include <deque>
#include <optional>

namespace kvr::engine {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

namespace {

// Only the system category holds errno values. Numbers of other categories, such as Asio's `eof`,
// could coincide with an unrelated errno, so they become `Unknown` and keep just their message.
std::exception_ptr socketFailure(const error_code& error) {
    const bool isErrno = error.category() == boost::system::system_category();
    return std::make_exception_ptr(
        MakeSocketException(isErrno ? SocketErrorFromErrno(error.value()) : SocketError::Unknown, error.message()));
}

bool isAddress(const std::string& host) {
    error_code notAnAddress;
    asio::ip::make_address(host, notAnAddress);
    return !notAnAddress;
}

}  // namespace

class SocketLink::Impl : public std::enable_shared_from_this<Impl> {
public:
    // The state of one `Connect` call, handed from attempt to attempt; `addresses` holds those not
    // tried yet.
    struct Dial {
        std::deque<std::string> addresses;
        int port;
        bool noDelay;
        std::chrono::milliseconds timeout;
        Completion done;
    };

    explicit Impl(asio::io_context& context) : socket(context), deadline(context) {}

    void ConnectToNext(Dial dial, error_code lastError) {
        // Checked before each attempt, so that `Close` also stops the addresses still waiting.
        // When none are left, the caller gets the error of the last one tried. In both cases
        // `done` runs inside this call.
        if (closed) lastError = asio::error::operation_aborted;
        if (closed || dial.addresses.empty()) return dial.done(socketFailure(lastError));

        const auto address = asio::ip::make_address(dial.addresses.front(), lastError);
        dial.addresses.pop_front();
        if (lastError) return ConnectToNext(std::move(dial), lastError);

        // Asio opens a closed socket for the endpoint's family, so an IPv4 attempt can follow an
        // IPv6 one.
        closeSocket();
        startDeadline(dial.timeout);
        const tcp::endpoint endpoint(address, static_cast<std::uint16_t>(dial.port));
        socket.async_connect(endpoint, [self = shared_from_this(), dial = std::move(dial)](error_code error) {
            error = self->endDeadline(error);
            if (!error) self->socket.set_option(tcp::no_delay(dial.noDelay), error);
            if (error) return self->ConnectToNext(dial, error);
            dial.done(nullptr);
        });
    }

    void Secure(const std::string& targetHost, TlsOptions options, std::chrono::milliseconds timeout, Completion done) {
        try {
            // Must come before the first use of OpenSSL below.
            OpenSslLibrary::Load();
        } catch (const CryptographicException& failure) {
            return done(std::make_exception_ptr(AuthenticationException(failure.Message())));
        }
        asio::ssl::context settings(asio::ssl::context::tls_client);
        // The settings must be complete before the stream is made, since its SSL object takes them
        // over at creation. The policy stays a member because `handshakeFailure` reads its refusal
        // later.
        policy.emplace(std::move(options), targetHost).ApplyTo(*settings.native_handle());
        tls.emplace(socket, settings);
        // Server name indication allows host names only, not literal addresses.
        if (!isAddress(targetHost)) SSL_set_tlsext_host_name(tls->native_handle(), targetHost.c_str());

        startDeadline(timeout);
        tls->async_handshake(asio::ssl::stream_base::client,
                             [self = shared_from_this(), done = std::move(done)](error_code error) {
                                 done(self->handshakeFailure(self->endDeadline(error)));
                             });
    }

    void ReadSome(asio::mutable_buffer buffer, Transferred done) {
        if (tls)
            tls->async_read_some(buffer, completing(std::move(done)));
        else
            socket.async_read_some(buffer, completing(std::move(done)));
    }

    void WriteSome(asio::const_buffer bytes, Transferred done) {
        if (tls)
            tls->async_write_some(bytes, completing(std::move(done)));
        else
            socket.async_write_some(bytes, completing(std::move(done)));
    }

    void Close() {
        // Closing makes pending operations fail with `operation_aborted`; the flag keeps
        // `ConnectToNext` from opening the socket again.
        closed = true;
        closeSocket();
    }

private:
    Transferred completing(Transferred done) {
        return [keepAlive = shared_from_this(), done = std::move(done)](const error_code& error, std::size_t count) {
            // A peer that drops the connection without a TLS close message looks like a plain end
            // of stream to the caller.
            done(error == asio::ssl::error::stream_truncated ? asio::error::eof : error, count);
        };
    }

    void closeSocket() {
        error_code ignored;
        socket.close(ignored);
    }

    void startDeadline(std::chrono::milliseconds timeout) {
        timedOut = false;
        deadline.expires_after(timeout);
        deadline.async_wait([self = shared_from_this()](error_code) {
            // A cancelled wait also lands here, so the expiry decides, not the error code. If the
            // handler was already queued when the next address got a new deadline, that expiry
            // lies ahead and the new attempt is left alone.
            if (self->deadline.expiry() > asio::steady_timer::clock_type::now()) return;
            self->timedOut = true;
            self->closeSocket();
        });
    }

    /// Moves the expiry away instead of cancelling, which also disarms a wait that has already fired.
    error_code endDeadline(const error_code& outcome) {
        deadline.expires_at(asio::steady_timer::time_point::max());
        // Wins even over success, because the timer has closed the socket by then.
        return timedOut ? asio::error::timed_out : outcome;
    }

    std::exception_ptr handshakeFailure(const error_code& error) const {
        if (!error) return nullptr;
        // The policy's reason comes first, since OpenSSL's own error says less. System errors,
        // time-outs among them, stay socket failures; the rest count as failed authentication.
        if (!policy->Refusal().empty()) return std::make_exception_ptr(AuthenticationException(policy->Refusal()));
        if (error.category() == boost::system::system_category()) return socketFailure(error);
        return std::make_exception_ptr(AuthenticationException("The TLS handshake failed: " + error.message()));
    }

    tcp::socket socket;
    asio::steady_timer deadline;
    std::optional<TlsPolicy> policy;
    // Refers to `socket`, so it must be declared after it to be destroyed first.
    std::optional<asio::ssl::stream<tcp::socket&>> tls;
    bool timedOut = false;
    bool closed = false;
};

SocketLink::SocketLink(asio::io_context& context) : impl(std::make_shared<Impl>(context)) {}

SocketLink::~SocketLink() = default;

void SocketLink::Connect(std::vector<std::string> addresses, int port, bool noDelay, std::chrono::milliseconds timeout,
                         Completion done) {
    // The starting error is what an empty address list reports: `AddressNotAvailable`.
    impl->ConnectToNext({{addresses.begin(), addresses.end()}, port, noDelay, timeout, std::move(done)},
                        error_code(EADDRNOTAVAIL, boost::system::system_category()));
}

void SocketLink::Secure(const std::string& targetHost, TlsOptions options, std::chrono::milliseconds timeout,
                        Completion done) {
    impl->Secure(targetHost, std::move(options), timeout, std::move(done));
}

// The buffer is not copied, so it must stay valid until `done` runs; the same holds for the bytes
// of `WriteSome`, which may send only part of them.
void SocketLink::ReadSome(std::span<char> buffer, Transferred done) {
    impl->ReadSome({buffer.data(), buffer.size()}, std::move(done));
}

void SocketLink::WriteSome(std::span<const char> bytes, Transferred done) {
    impl->WriteSome({bytes.data(), bytes.size()}, std::move(done));
}

void SocketLink::Close() {
    impl->Close();
}

std::exception_ptr SocketLink::FailureOf(const error_code& error) {
    // Null does not mean that more data follows: callers must check for `eof` themselves.
    return !error || error == asio::error::eof ? nullptr : socketFailure(error);
}

}  // namespace kvr::engine
