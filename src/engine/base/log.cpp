/*
 * Prints log entries on standard error and hands them to subscribers, all under one recursive
 * mutex, so that entries from several threads never mix. The shorthand functions build a
 * `LogEntry` and end in `Write`. An entry written while another is being delivered, such as one
 * for a subscriber's exception, is printed but not delivered.
 */
#include "engine/base/log.h"

#include <fmt/core.h>

#include <boost/describe/enum_to_string.hpp>
#include <cstdio>
#include <mutex>

#include "engine/base/exceptions.h"
#include "engine/base/scope_guard.h"

namespace kvr::engine::Log {
namespace {

struct Journal {
    // Recursive, because a subscriber that logs enters `Write` again on the thread that holds it.
    std::recursive_mutex mutex;
    Event<const LogEntry&> written;
    bool printing = true;
    bool delivering = false;
};

/// Not a `Global`: the log must also hear what the globals say as they are destroyed.
Journal& journal() {
    static Journal& only = *new Journal;
    return only;
}

void print(const LogEntry& entry) {
    std::string line = fmt::format("[{}] {}\n", boost::describe::enum_to_string(entry.type, "Log"), entry.text);
    // An error's stack is left out here and reaches the subscribers alone.
    if (entry.type == LogType::Exception && !entry.stack.empty()) line += entry.stack + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace

void Write(const LogEntry& entry) {
    Journal& log = journal();
    std::scoped_lock lock(log.mutex);
    if (log.printing) print(entry);
    if (log.delivering) return;
    log.delivering = true;
    // Lowered even when an exception passes through; left up, it would cut the subscribers off
    // from all later entries.
    ScopeGuard done([&] { log.delivering = false; });
    log.written.RaiseGuarded(CurrentException, entry);
}

void Info(std::string text, AnyRef context) {
    Write({std::move(text), "", LogType::Log, std::move(context)});
}

void Warning(std::string text, AnyRef context) {
    Write({std::move(text), "", LogType::Warning, std::move(context)});
}

void Error(std::string text, AnyRef context) {
    Write({std::move(text), CurrentStackTrace(), LogType::Error, std::move(context)});
}

void Exception(const std::exception_ptr& error, AnyRef context) {
    const auto* ours = ExceptionAs(error);
    Write({ClassNameOf(error) + ": " + MessageOf(error), ours ? ours->StackTrace() : "", LogType::Exception,
           std::move(context)});
}

void CurrentException() {
    Exception(std::current_exception());
}

Subscription Subscribe(std::function<void(const LogEntry&)> subscriber) {
    std::scoped_lock lock(journal().mutex);
    auto subscription = std::make_shared<Subscription>(journal().written.Subscribe(std::move(subscriber)));
    return Subscription([subscription] {
        // A subscriber may get here from inside a delivery, as its thread can take the mutex
        // again.
        std::scoped_lock lock(journal().mutex);
        subscription->Reset();
    });
}

void SetPrinting(bool printing) {
    std::scoped_lock lock(journal().mutex);
    journal().printing = printing;
}

}  // namespace kvr::engine::Log
