/*
 * Maps the system's errno values to the fixed numbers of `SocketError` and builds the exception
 * that carries such a number. On Linux, for example, a refused connection is errno 111 and becomes
 * 10061.
 */
#include "engine/network/sockets/socket_error.h"

#include <cerrno>

namespace kvr::engine {

SocketError SocketErrorFromErrno(int number) {
    switch (number) {
        case 0:
            return SocketError::Success;
        case EINTR:
        case ECANCELED:
            return SocketError::Interrupted;
        case EACCES:
        case EPERM:
            return SocketError::AccessDenied;
        // EAGAIN has the same value on Linux, so a case of its own would be a duplicate label.
        case EWOULDBLOCK:
            return SocketError::WouldBlock;
        case EBADF:
        case ENOTSOCK:
            return SocketError::NotSocket;
        case EAFNOSUPPORT:
            return SocketError::AddressFamilyNotSupported;
        case EADDRNOTAVAIL:
            return SocketError::AddressNotAvailable;
        case ENETDOWN:
            return SocketError::NetworkDown;
        case ENETUNREACH:
            return SocketError::NetworkUnreachable;
        case ECONNABORTED:
            return SocketError::ConnectionAborted;
        case ECONNRESET:
            return SocketError::ConnectionReset;
        case ENOTCONN:
            return SocketError::NotConnected;
        case EPIPE:
        case ESHUTDOWN:
            return SocketError::Shutdown;
        case ETIMEDOUT:
            return SocketError::TimedOut;
        case ECONNREFUSED:
            return SocketError::ConnectionRefused;
        case EHOSTDOWN:
            return SocketError::HostDown;
        case EHOSTUNREACH:
            return SocketError::HostUnreachable;
        // Errno values without a counterpart end here, so callers need no check of their own; the
        // number itself is lost, and only the message can still tell the cause.
        default:
            return SocketError::Unknown;
    }
}

// Takes a `SocketError`, not an errno: raw errno values have to pass through
// `SocketErrorFromErrno` first.
SocketException MakeSocketException(SocketError error, const std::string& message) {
    return SocketException(static_cast<int>(error), message);
}

}  // namespace kvr::engine
