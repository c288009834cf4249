#pragma once

#include <exception>
#include <memory>
#include <string>

#include "engine/base/ref.h"

namespace kvr::core {

enum class LogLevel { Debug, Info, Warn, Error, Fatal };

/// Where the `Debug` facade writes.
class ILog {
public:
    virtual ~ILog() = default;

    virtual void Write(LogLevel level, const std::string& message) = 0;
    /// Only information: a logger may write a level that it calls disabled.
    virtual bool IsEnabled(LogLevel level) const = 0;

    void WriteWithException(LogLevel level, const std::string& message, const std::exception_ptr& exception);
};

/// Where the facade writes entries that name the object they are about.
class IContextLogger {
public:
    virtual ~IContextLogger() = default;

    virtual void Warn(const std::string& message, const engine::AnyRef& context) = 0;
    virtual void Info(const std::string& message, const engine::AnyRef& context) = 0;
    virtual void Error(const std::string& message, const engine::AnyRef& context) = 0;
    virtual void Fatal(const std::exception_ptr& exception, const engine::AnyRef& context) = 0;
};

/// Lets a plain logger serve as a context logger, by dropping the context.
class IContextLoggerImpl : public IContextLogger {
public:
    explicit IContextLoggerImpl(std::shared_ptr<ILog> logger) : logger(std::move(logger)) {}

    void Warn(const std::string& message, const engine::AnyRef& context) override;
    void Info(const std::string& message, const engine::AnyRef& context) override;
    void Error(const std::string& message, const engine::AnyRef& context) override;
    void Fatal(const std::exception_ptr& exception, const engine::AnyRef& context) override;

private:
    std::shared_ptr<ILog> logger;
};

/// The default logger: everything goes into the engine's log.
class OverrideLogger : public ILog, public IContextLogger {
public:
    void Write(LogLevel level, const std::string& message) override;
    bool IsEnabled(LogLevel level) const override { return level != LogLevel::Debug; }

    void Warn(const std::string& message, const engine::AnyRef& context) override;
    void Info(const std::string& message, const engine::AnyRef& context) override;
    void Error(const std::string& message, const engine::AnyRef& context) override;
    void Fatal(const std::exception_ptr& exception, const engine::AnyRef& context) override;
};

}  // namespace kvr::core
