/*
 * Classifies exceptions and decides how loudly network failures are logged. LogNetworkException
 * searches the chain of inner exceptions for a socket failure, whose code then picks warning or
 * error; failing that, aggregates are written out whole and other exceptions go to the log as they
 * are, while disposed objects are passed over in silence.
 */
#include "core/errors/exception_util.h"

#include <algorithm>
#include <array>

#include "core/text/format.h"
#include "engine/base/log.h"

namespace kvr::core {

using namespace engine;

bool SocketErrorExtensions::IsNetworkConnectionRelated(SocketError error) {
    using enum SocketError;
    constexpr std::array related = {NetworkDown,       NotConnected, Shutdown,        TimedOut,
                                    ConnectionRefused, HostDown,     HostUnreachable, HostNotFound};
    return std::ranges::find(related, error) != related.end();
}

bool SocketErrorExtensions::IsInterruptError(SocketError error) {
    using enum SocketError;
    return error == Interrupted || error == WouldBlock || error == NotSocket;
}

namespace ExceptionUtil {
namespace {

constexpr int handleDiskFull = 39;

// Null for an exception that is not the engine's own, which ends any walk along the chain there.
std::exception_ptr innerOf(const std::exception_ptr& exception) {
    const Exception* ours = ExceptionAs(exception);
    return ours ? ours->InnerException() : nullptr;
}

/// A paragraph for each exception within, with nested aggregates flattened.
std::string listInner(const AggregateException& aggregate) {
    std::string text;
    for (const std::exception_ptr& inner : aggregate.InnerExceptions) {
        // An aggregate in the list adds no paragraph of its own, only those of its contents.
        if (const auto* nested = ExceptionAs<AggregateException>(inner)) {
            text += listInner(*nested);
            continue;
        }
        for (std::exception_ptr each = inner; each; each = innerOf(each)) {
            text += Format("\n\n{0}: {1}", ClassNameOf(each), MessageOf(each));
        }
    }
    return text;
}

// `failure` must hold a SocketException, since the cast is dereferenced unchecked; the caller's
// search ensures it.
void logSocketFailure(const std::exception_ptr& failure, bool networkFailureAsWarning) {
    const auto code = static_cast<SocketError>(ExceptionAs<SocketException>(failure)->ErrorCode);
    const std::string text = Format("{0}\nCode:{1}", failure, code);
    // Interrupt codes are warnings whatever the flag says. TimedOut, by contrast, is a warning
    // only with the flag set, and an error without it.
    const bool expected = SocketErrorExtensions::IsInterruptError(code) ||
                          (networkFailureAsWarning && SocketErrorExtensions::IsNetworkConnectionRelated(code));
    if (expected) {
        Log::Warning(text);
    } else {
        Log::Error(text);
    }
}

}  // namespace

std::optional<int> GetHResultCode(const std::exception_ptr& exception) {
    const Exception* ours = ExceptionAs(exception);
    // Keeps the low 16 bits: 0x80070027 gives 0x27, which is 39.
    return ours ? std::optional(ours->HResult & 0xFFFF) : std::nullopt;
}

bool IsOutOfDiskError(const std::exception_ptr& exception) {
    const std::optional<int> code = GetHResultCode(exception);
    // An empty optional equals neither number, so an exception without a code answers false.
    return code == IOException::DiskFull || code == handleDiskFull;
}

// Tests the exception itself first, then each inner one, and gives null when none matches.
std::exception_ptr FindInChain(const std::exception_ptr& exception,
                               FunctionRef<bool(const std::exception_ptr&)> matches) {
    std::exception_ptr each = exception;
    while (each && !matches(each)) each = innerOf(each);
    return each;
}

void LogNetworkException(const std::exception_ptr& exception, bool networkFailureAsWarning) {
    // The socket search comes first, so a socket failure wrapped in other exceptions is still
    // judged by its code.
    if (const auto socketFailure =
            FindInChain(exception, [](const auto& each) { return ExceptionAs<SocketException>(each); })) {
        logSocketFailure(socketFailure, networkFailureAsWarning);
    } else if (const auto* aggregate = ExceptionAs<AggregateException>(exception)) {
        if (!GetInnerExceptionOfType<ObjectDisposedException>(exception)) LogAggregateException(*aggregate);
    } else if (!ExceptionAs<ObjectDisposedException>(exception)) {
        Log::Exception(exception);
    }
}

void LogAggregateException(const AggregateException& aggregate) {
    Log::Error(ToText(aggregate) + listInner(aggregate) + "\n\n" + aggregate.StackTrace());
}

}  // namespace ExceptionUtil
}  // namespace kvr::core
