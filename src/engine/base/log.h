#pragma once

#include <boost/describe/enum.hpp>
#include <exception>
#include <functional>
#include <string>

#include "engine/base/event.h"
#include "engine/base/ref.h"

namespace kvr::engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
BOOST_DESCRIBE_ENUM(LogType, Error, Assert, Warning, Log, Exception)

struct LogEntry {
    std::string text;
    /// Filled for errors and exceptions.
    std::string stack;
    LogType type = LogType::Log;
    AnyRef context;
};

/// The engine's log. Every operation may be called from any thread.
namespace Log {

void Write(const LogEntry& entry);
void Info(std::string text, AnyRef context = {});
void Warning(std::string text, AnyRef context = {});
void Error(std::string text, AnyRef context = {});
/// Writes "<class>: <message>" with the exception's own stack.
void Exception(const std::exception_ptr& error, AnyRef context = {});
/// For a `catch (...)` block, and for `Event::RaiseGuarded`.
void CurrentException();

/// The subscriber runs on the thread that logs, one entry at a time. Dropping the answer waits for a call under way.
/// What a subscriber itself logs reaches no subscriber.
Subscription Subscribe(std::function<void(const LogEntry&)> subscriber);

/// Whether entries are also printed on standard error, as they are at first.
void SetPrinting(bool printing);

/// Runs an action; an exception from it is logged and goes no further.
template <class Action>
void Guard(Action&& action, const Tracked* context = nullptr) {
    try {
        action();
    } catch (...) {
        Exception(std::current_exception(), context);
    }
}

}  // namespace Log
}  // namespace kvr::engine
