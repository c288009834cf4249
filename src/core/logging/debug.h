#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "core/logging/loggers.h"
#include "core/text/format.h"

/// The logging facade. It writes into the engine's log until another logger is installed. Any thread.
namespace kvr::core::Debug {

void Log(const std::string& message);
void Log(const std::string& message, const engine::AnyRef& context);
void LogDebug(const std::string& message);
void LogWarning(const std::string& message);
void LogWarning(const std::string& message, const engine::AnyRef& context);
void LogError(const std::string& message);
void LogError(const std::string& message, const engine::AnyRef& context);
/// In the engine's log this is an error entry; only with a context is it an exception entry.
void LogException(const std::exception_ptr& exception);
void LogException(const std::exception_ptr& exception, const engine::AnyRef& context);

void LogFormat(std::string_view format, const auto&... args) {
    Log(Format(format, args...));
}

void LogDebugFormat(std::string_view format, const auto&... args) {
    LogDebug(Format(format, args...));
}

void LogWarningFormat(std::string_view format, const auto&... args) {
    LogWarning(Format(format, args...));
}

void LogErrorFormat(std::string_view format, const auto&... args) {
    LogError(Format(format, args...));
}

/// Writes only after `EnableLoggingForAI(true)`.
void LogAI(const std::string& message);
void EnableLoggingForAI(bool enable);
bool EnableAILogging();

std::shared_ptr<ILog> Logger();
/// When there is none yet, the default logger is installed, in the place of the plain logger too.
std::shared_ptr<IContextLogger> ContextLogger();

/// A logger that is an `IContextLogger` becomes the context logger as well.
void InitializeLoggerWithOverride(std::shared_ptr<ILog> logger);
void InitializeLoggers(std::shared_ptr<ILog> logger, std::shared_ptr<IContextLogger> contextLogger);

/// Binds the facade to the log4cxx logger "Quillan", configured from an XML file that may use ${PortNumber},
/// ${environment} and ${pid}. A faulty file is reported on standard output, and the facade is bound all the same.
void InitializeLogger(const std::filesystem::path& configuration, int portNumber, const std::string& environment,
                      int processId);

}  // namespace kvr::core::Debug
