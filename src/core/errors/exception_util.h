#pragma once

#include <exception>
#include <optional>

#include "engine/base/exceptions.h"
#include "engine/base/function_ref.h"
#include "engine/network/sockets/socket_error.h"

namespace kvr::core {

namespace SocketErrorExtensions {

/// The network or the peer is out of reach.
bool IsNetworkConnectionRelated(engine::SocketError error);
/// The call was cut short, as it is when the socket is closed under it.
bool IsInterruptError(engine::SocketError error);

}  // namespace SocketErrorExtensions

namespace ExceptionUtil {

/// The low 16 bits of the exception's `HResult`; none for an exception from outside the family.
std::optional<int> GetHResultCode(const std::exception_ptr& exception);
bool IsOutOfDiskError(const std::exception_ptr& exception);

/// The first of the exception and its chain of inner exceptions that `matches`, or null.
std::exception_ptr FindInChain(const std::exception_ptr& exception,
                               engine::FunctionRef<bool(const std::exception_ptr&)> matches);

/// The first `T` in that chain. It is valid for as long as `exception` is held.
template <class T>
const T* GetInnerExceptionOfType(const std::exception_ptr& exception) {
    return engine::ExceptionAs<T>(
        FindInChain(exception, [](const auto& each) { return engine::ExceptionAs<T>(each); }));
}

/// Logs a socket's failure with its code: as a warning when it was an interruption or, with the flag, a lost
/// connection. The use of something that was already closed is not logged.
void LogNetworkException(const std::exception_ptr& exception, bool networkFailureAsWarning);
/// One error entry that lists every exception within.
void LogAggregateException(const engine::AggregateException& aggregate);

}  // namespace ExceptionUtil
}  // namespace kvr::core
