/*
 * Implements the two ways to log with a context: the adapter drops the object and forwards the
 * text to a plain logger, while the default logger hands text and object to the engine's log.
 */
#include "core/logging/loggers.h"

#include "engine/base/exceptions.h"
#include "engine/base/log.h"

namespace kvr::core {

using namespace engine;

// The exception becomes part of the message, as in "Load failed : " followed by its full text, so
// a logger needs only `Write`.
void ILog::WriteWithException(LogLevel level, const std::string& message, const std::exception_ptr& exception) {
    Write(level, message + " : " + FullTextOf(exception));
}

void IContextLoggerImpl::Warn(const std::string& message, const AnyRef&) {
    logger->Write(LogLevel::Warn, message);
}

void IContextLoggerImpl::Info(const std::string& message, const AnyRef&) {
    logger->Write(LogLevel::Info, message);
}

void IContextLoggerImpl::Error(const std::string& message, const AnyRef&) {
    logger->Write(LogLevel::Error, message);
}

void IContextLoggerImpl::Fatal(const std::exception_ptr& exception, const AnyRef&) {
    logger->Write(LogLevel::Fatal, FullTextOf(exception));
}

// Relies on the order of `LogLevel`: `Error` and `Fatal` both become error entries. `Debug` is
// written as information, although `IsEnabled` denies it.
void OverrideLogger::Write(LogLevel level, const std::string& message) {
    if (level >= LogLevel::Error) {
        Log::Error(message);
    } else if (level == LogLevel::Warn) {
        Log::Warning(message);
    } else {
        Log::Info(message);
    }
}

void OverrideLogger::Warn(const std::string& message, const AnyRef& context) {
    Log::Warning(message, context);
}

void OverrideLogger::Info(const std::string& message, const AnyRef& context) {
    Log::Info(message, context);
}

void OverrideLogger::Error(const std::string& message, const AnyRef& context) {
    Log::Error(message, context);
}

void OverrideLogger::Fatal(const std::exception_ptr& exception, const AnyRef& context) {
    Log::Exception(exception, context);
}

}  // namespace kvr::core
