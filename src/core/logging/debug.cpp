/*
 * Routes log calls from any thread to a plain logger or, when the call names an object, to a
 * context logger. Both live in one shared `Facade`, whose mutex guards the two pointers, and a
 * default logger is installed when one is first asked for and missing. The flag for AI logging is
 * atomic and needs no lock.
 */
#include "core/logging/debug.h"

#include <atomic>
#include <mutex>

#include "engine/base/global.h"

namespace kvr::core::Debug {
namespace {

struct Facade {
    // The caller must hold `mutex`. Locking here would deadlock, as `Logger` and `ContextLogger`
    // call this with the lock taken.
    void Install(std::shared_ptr<ILog> replacement) {
        logger = std::move(replacement);
        // A logger without context support leaves the previous context logger in place.
        if (auto withContext = std::dynamic_pointer_cast<IContextLogger>(logger)) contextLogger = withContext;
    }

    std::mutex mutex;
    std::shared_ptr<ILog> logger;
    std::shared_ptr<IContextLogger> contextLogger;
    std::atomic<bool> aiLogging = false;
};

Facade& facade() {
    return engine::Global<Facade>::Get();
}

}  // namespace

void Log(const std::string& message) {
    Logger()->Write(LogLevel::Info, message);
}

void Log(const std::string& message, const engine::AnyRef& context) {
    ContextLogger()->Info(message, context);
}

void LogDebug(const std::string& message) {
    Logger()->Write(LogLevel::Debug, message);
}

void LogWarning(const std::string& message) {
    Logger()->Write(LogLevel::Warn, message);
}

void LogWarning(const std::string& message, const engine::AnyRef& context) {
    ContextLogger()->Warn(message, context);
}

void LogError(const std::string& message) {
    Logger()->Write(LogLevel::Error, message);
}

void LogError(const std::string& message, const engine::AnyRef& context) {
    ContextLogger()->Error(message, context);
}

void LogException(const std::exception_ptr& exception) {
    Logger()->Write(LogLevel::Fatal, engine::FullTextOf(exception));
}

void LogException(const std::exception_ptr& exception, const engine::AnyRef& context) {
    ContextLogger()->Fatal(exception, context);
}

void LogAI(const std::string& message) {
    // The flag is tested first, so the prefixed message is not even built while AI logging is off.
    if (EnableAILogging()) LogDebug("AI:" + message);
}

void EnableLoggingForAI(bool enable) {
    facade().aiLogging = enable;
}

bool EnableAILogging() {
    return facade().aiLogging;
}

// Returns an owning copy, and the lock ends with the call. The write therefore runs unlocked, so a
// logger may itself log through the facade, and one that is replaced meanwhile lives until its
// write is done.
std::shared_ptr<ILog> Logger() {
    const std::scoped_lock lock(facade().mutex);
    if (!facade().logger) facade().Install(std::make_shared<OverrideLogger>());
    return facade().logger;
}

std::shared_ptr<IContextLogger> ContextLogger() {
    const std::scoped_lock lock(facade().mutex);
    if (!facade().contextLogger) facade().Install(std::make_shared<OverrideLogger>());
    return facade().contextLogger;
}

void InitializeLoggerWithOverride(std::shared_ptr<ILog> logger) {
    const std::scoped_lock lock(facade().mutex);
    facade().Install(std::move(logger));
}

// Sets both pointers exactly as given, without looking for context support in `logger`. A null one
// is filled with the default logger when it is next asked for.
void InitializeLoggers(std::shared_ptr<ILog> logger, std::shared_ptr<IContextLogger> contextLogger) {
    const std::scoped_lock lock(facade().mutex);
    facade().logger = std::move(logger);
    facade().contextLogger = std::move(contextLogger);
}

}  // namespace kvr::core::Debug
