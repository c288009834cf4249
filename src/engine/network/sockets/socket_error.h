#pragma once

#include "engine/base/exceptions.h"

#include <boost/describe/enum.hpp>
#include <string>

namespace kvr::engine {

/// The fixed numbers that a `SocketException` carries, whatever the operating system calls the failure.
enum class SocketError {
    /// The failure was not a socket's, or has no number of its own.
    Unknown = -1,
    Success = 0,
    Interrupted = 10004,
    AccessDenied = 10013,
    WouldBlock = 10035,
    NotSocket = 10038,
    AddressFamilyNotSupported = 10047,
    AddressNotAvailable = 10049,
    NetworkDown = 10050,
    NetworkUnreachable = 10051,
    ConnectionAborted = 10053,
    ConnectionReset = 10054,
    NotConnected = 10057,
    Shutdown = 10058,
    TimedOut = 10060,
    ConnectionRefused = 10061,
    HostDown = 10064,
    HostUnreachable = 10065,
    HostNotFound = 11001,
};
BOOST_DESCRIBE_ENUM(SocketError, Unknown, Success, Interrupted, AccessDenied, WouldBlock, NotSocket,
                    AddressFamilyNotSupported, AddressNotAvailable, NetworkDown, NetworkUnreachable, ConnectionAborted,
                    ConnectionReset, NotConnected, Shutdown, TimedOut, ConnectionRefused, HostDown, HostUnreachable,
                    HostNotFound)

SocketError SocketErrorFromErrno(int number);
SocketException MakeSocketException(SocketError error, const std::string& message);

/// A TLS handshake failed, or this side refused the server's certificate.
class AuthenticationException : public Exception {
public:
    using Exception::Exception;
};

}  // namespace kvr::engine
