/*
 * Wraps a SQLite connection and its prepared statements. A connection opens the file and prepares
 * a text into a command; the command binds its parameters, steps through its rows and is then
 * reset to run again. The queries all go through ForEachRow, the one place that pairs the stepping
 * with the reset. A failure to open, prepare or bind is thrown, while a failed step or reset comes
 * back as a result that the caller has to look at.
 */
#include "content/database/sqlite.h"

#include <fmt/core.h>
#include <sqlite3.h>

#include <boost/describe/enum_to_string.hpp>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/scope_guard.h"
#include "engine/device/application.h"

namespace kvr::content {
namespace {

using namespace std::chrono_literals;
using engine::OrderedMap;
using SQLite3::Result;
namespace Log = engine::Log;

/// Another connection, of this process or of another one, may hold the file's lock for as long as it likes. The main
/// thread waits for it this long at most, so that a lock that is never given back cannot freeze the app: the step then
/// answers `Busy`, as a failure its caller reports.
constexpr auto longestBusyWait = 3s;

std::string nameOf(int code) {
    return ToString(static_cast<Result>(code));
}

// SQLite takes this setting only while it is not yet initialized, and opening a database
// initializes it, so this has to come before sqlite3_open.
void configureLibraryOnce() {
    // The library is set up for the whole process, once, whichever engine is running.
    [[maybe_unused]] static const bool configured = [] {
        SQLite3::SetUpLibrary();
        return true;
    }();
}

}  // namespace

bool SQLite3::IsSuccess(Result result) {
    return result == Result::OK || result == Result::Row || result == Result::Done;
}

void SQLite3::SetUpLibrary() {
    if (engine::Application::Platform() == engine::RuntimePlatform::IPhone) return;
    // This mode leaves out SQLite's mutexes, so no two threads may be inside the library at once,
    // even on different connections.
    const int code = sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    if (code == SQLITE_OK || (code == SQLITE_MISUSE && engine::Application::IsEditor())) return;
    Log::Error("Failed to set SQLite3 to SingleThread. Error = " + nameOf(code));
}

// A code without an enumerator gets a null name and comes out as its number, so 14 gives "14".
std::string SQLite3::ToString(Result result) {
    const char* name = boost::describe::enum_to_string(result, nullptr);
    return name ? name : std::to_string(static_cast<int>(result));
}

SimpleSQLiteCommand::SimpleSQLiteCommand(sqlite3_stmt* prepared) : stmt(prepared, sqlite3_finalize) {}

// SQLITE_TRANSIENT has SQLite copy the text during the call, so the caller's buffer may be gone
// before the first step.
void SimpleSQLiteCommand::BindParameter(int index, std::optional<std::string_view> text) {
    // A null pointer would bind NULL, and an empty view may hold one.
    const int code = text ? sqlite3_bind_text64(statement(), index, text->empty() ? "" : text->data(), text->size(),
                                                SQLITE_TRANSIENT, SQLITE_UTF8)
                          : sqlite3_bind_null(statement(), index);
    if (code != SQLITE_OK) failBinding(code, fmt::format("{} at {}.", text.value_or(""), index));
}

void SimpleSQLiteCommand::BindParameter(int index, std::int32_t number) {
    BindParameter(index, std::int64_t{number});
}

void SimpleSQLiteCommand::BindParameter(int index, std::int64_t number) {
    const int code = sqlite3_bind_int64(statement(), index, number);
    if (code != SQLITE_OK) failBinding(code, fmt::format("{} at {}", number, index));
}

// Resetting puts the index back to 1: if the third argument fails, the next AddArgument binds the
// first parameter again. The outcome of the reset is dropped, because the bind's own code is the
// one to report.
void SimpleSQLiteCommand::failBinding(int code, const std::string& what) {
    Result dropped = Result::OK;
    Reset(dropped);
    throw SQLiteException(static_cast<Result>(code),
                          fmt::format("Unable to bind parameter {} SQLite Error {}", what, nameOf(code)));
}

// The connection's busy timeout works inside each sqlite3_step, and this loop comes on top of it.
// The deadline is checked before a step and not during it, so with the default 100 ms the whole
// wait can pass 3 seconds by a little.
bool SimpleSQLiteCommand::SingleStep(Result& status) {
    // Set before the step, so that a step that fails is reset as well.
    reset = false;
    status = static_cast<Result>(sqlite3_step(statement()));
    if (status != Result::Busy) return status == Result::Row;

    const auto deadline = std::chrono::steady_clock::now() + longestBusyWait;
    while (status == Result::Busy && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
        status = static_cast<Result>(sqlite3_step(statement()));
    }
    return status == Result::Row;
}

// The index goes back even when the statement was not stepped, but sqlite3_reset runs only after a
// step. It repeats the error of a failed step, so a step that answered Constraint is logged here
// and `status` stays Constraint. Bound values survive: a parameter that is not bound again keeps
// its last one.
void SimpleSQLiteCommand::Reset(Result& status) {
    sqlite3_stmt* prepared = statement();
    paramIdx = 1;
    if (std::exchange(reset, true)) return;
    const int code = sqlite3_reset(prepared);
    if (code == SQLITE_OK) return;
    status = static_cast<Result>(code);
    Log::Error(fmt::format("Cannot reset {}, returned status {} ({})", className, nameOf(code),
                           sqlite3_errmsg(sqlite3_db_handle(prepared))));
}

// SQLite's pointer is good only until the next step or reset, so the text is copied out.
std::optional<std::string> SimpleSQLiteCommand::ColumnString(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement(), column));
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// A NULL reads as 0, the same as a stored zero.
std::int32_t SimpleSQLiteCommand::ColumnInt(int column) const {
    return sqlite3_column_int(statement(), column);
}

std::int64_t SimpleSQLiteCommand::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement(), column);
}

// The inner block ends before the return, so a failure of the reset still reaches the caller. The
// guard also rewinds the statement when `readRow` throws.
Result SimpleSQLiteCommand::ForEachRow(engine::FunctionRef<void()> readRow) {
    Result status = Result::OK;
    {
        // Reset throws on a disposed command. Without the test, a guard that runs while the step's
        // own ObjectDisposedException is in flight would throw a second one.
        const engine::ScopeGuard rewind([&] {
            if (stmt) Reset(status);
        });
        while (SingleStep(status)) readRow();
    }
    return status;
}

Result SimpleSQLiteCommand::ExecuteNonQuery() {
    return ForEachRow([] {});
}

Result SimpleSQLiteCommand::ExecuteQuery(std::optional<std::string>& text) {
    text.reset();
    return ForEachRow([&] { text = ColumnString(0); });
}

Result SimpleSQLiteCommand::ExecuteQuery(std::int32_t& number) {
    number = 0;
    return ForEachRow([&] { number = ColumnInt(0); });
}

Result SimpleSQLiteCommand::ExecuteQuery(std::int64_t& number) {
    number = 0;
    return ForEachRow([&] { number = ColumnInt64(0); });
}

// The list is not emptied first, and a run that fails part way leaves the rows read so far in it.
Result SimpleSQLiteCommand::ExecuteQuery(std::vector<std::optional<std::string>>& resultList) {
    return ForEachRow([&] { resultList.push_back(ColumnString(0)); });
}

Result SimpleSQLiteCommand::ExecuteQuery(std::vector<std::int32_t>& resultList) {
    return ForEachRow([&] { resultList.push_back(ColumnInt(0)); });
}

Result SimpleSQLiteCommand::ExecuteQuery(OrderedMap<std::string, std::optional<std::string>>& map) {
    return ForEachRow([&] { map.Add(keyColumn(), ColumnString(1)); });
}

Result SimpleSQLiteCommand::ExecuteQuery(OrderedMap<std::string, std::int32_t>& map) {
    return ForEachRow([&] { map[keyColumn()] = ColumnInt(1); });
}

Result SimpleSQLiteCommand::ExecuteQuery(OrderedMap<std::int32_t, std::optional<std::string>>& map) {
    return ForEachRow([&] { map.Add(ColumnInt(0), ColumnString(1)); });
}

// A map has no place for an absent key; an empty text would be taken for one.
std::string SimpleSQLiteCommand::keyColumn() const {
    std::optional<std::string> key = ColumnString(0);
    if (!key) throw engine::ArgumentNullException("key");
    return std::move(*key);
}

sqlite3_stmt* SimpleSQLiteCommand::statement() const {
    if (!stmt) throw engine::ObjectDisposedException(className);
    return stmt.get();
}

SQLiteConnection::SQLiteConnection(const std::string& databasePath) {
    configureLibraryOnce();
    if (const int code = sqlite3_open(databasePath.c_str(), &handle); code != SQLITE_OK) {
        // The destructor does not run for a constructor that throws, and SQLite usually hands out
        // a handle even when opening fails, so it is closed here.
        Dispose();
        throw SQLiteException(static_cast<Result>(code), "Unable to open database connection");
    }
    SetBusyTimeout(100ms);
}

void SQLiteConnection::SetBusyTimeout(std::chrono::milliseconds timeout) {
    if (handle) sqlite3_busy_timeout(handle, static_cast<int>(timeout.count()));
}

// Only the first statement of the text is prepared. A text without one, such as a lone comment, is
// no error here, but its command throws ObjectDisposedException on first use.
SimpleSQLiteCommand SQLiteConnection::CreateCommand(const std::string& commandText) {
    if (!handle) throw SQLiteException(Result::Error, "Cannot create a command before opening the database!");
    sqlite3_stmt* prepared = nullptr;
    const int code = sqlite3_prepare_v2(handle, commandText.c_str(), -1, &prepared, nullptr);
    if (code != SQLITE_OK) throw SQLiteException(static_cast<Result>(code), GetErrmsg());
    return SimpleSQLiteCommand(prepared);
}

std::string SQLiteConnection::GetErrmsg() const {
    return handle ? sqlite3_errmsg(handle) : "";
}

// The handle is cleared as it is closed, so a second call passes null, which SQLite answers with
// OK.
void SQLiteConnection::Dispose() {
    const int code = sqlite3_close_v2(std::exchange(handle, nullptr));
    if (code != SQLITE_OK) Log::Error("SQLiteConnection - Close failed with result " + nameOf(code));
}

}  // namespace kvr::content
