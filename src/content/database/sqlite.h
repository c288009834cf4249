#pragma once

#include <boost/describe/enum.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/base/function_ref.h"
#include "engine/base/ordered_map.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kvr::content {

namespace SQLite3 {

/// SQLite's primary result codes; 13 to 17 have no name.
enum class Result {
    OK = 0,
    Error,
    Internal,
    Perm,
    Abort,
    Busy,
    Locked,
    NoMem,
    ReadOnly,
    Interrupt,
    IOError,
    Corrupt,
    NotFound,
    TooBig = 18,
    Constraint,
    DataMismatch,
    Misuse,
    NoLFS,
    Auth,
    Format,
    Range,
    InvalidDBFile,
    Notice,
    Warning,
    Row = 100,
    Done,
};
BOOST_DESCRIBE_ENUM(Result, OK, Error, Internal, Perm, Abort, Busy, Locked, NoMem, ReadOnly, Interrupt, IOError,
                    Corrupt, NotFound, TooBig, Constraint, DataMismatch, Misuse, NoLFS, Auth, Format, Range,
                    InvalidDBFile, Notice, Warning, Row, Done)

/// `OK`, `Row` or `Done`.
bool IsSuccess(Result result);
/// The name, or the number of a result that has none.
std::string ToString(Result result);
/// Sets the library up for one thread, except on the phone, where it is left as it is. The binding does this once,
/// before its first connection; a refusal is logged, but not a misuse in the editor, which set the library up itself.
void SetUpLibrary();

}  // namespace SQLite3

class SQLiteException : public engine::Exception {
public:
    SQLiteException(SQLite3::Result result, std::string message) : Exception(std::move(message)), Result(result) {}

    SQLite3::Result Result;
};

/// A prepared statement, made to be reused: add the arguments, then execute, which also resets it.
/// A failed bind throws `SQLiteException`; a failed step is answered as a result.
class SimpleSQLiteCommand {
public:
    using Result = SQLite3::Result;

    /// These bind at the next index, counting from 1. An absent text is NULL.
    template <class T>
    SimpleSQLiteCommand& AddArgument(const T& value) {
        BindParameter(paramIdx, value);
        ++paramIdx;
        return *this;
    }
    SimpleSQLiteCommand& AddArguments(std::string_view first, std::string_view second) {
        return AddArgument(first).AddArgument(second);
    }
    SimpleSQLiteCommand& AddArguments(const std::ranges::range auto& values) {
        for (const auto& value : values) AddArgument(value);
        return *this;
    }

    void BindParameter(int index, std::optional<std::string_view> text);
    void BindParameter(int index, std::int32_t number);
    void BindParameter(int index, std::int64_t number);

    /// True when a row is ready. A busy database is tried again for a few seconds.
    bool SingleStep(Result& status);
    /// Back to the start and to index 1. A failure is logged, and replaces `status`.
    void Reset(Result& status);

    /// The columns of the row that is ready.
    std::optional<std::string> ColumnString(int column) const;
    std::int32_t ColumnInt(int column) const;
    std::int64_t ColumnInt64(int column) const;

    /// All of these answer `Done` after a complete run.
    Result ExecuteNonQuery();
    Result ForEachRow(engine::FunctionRef<void()> readRow);
    /// The first column of the last row; absent or 0 without a row.
    Result ExecuteQuery(std::optional<std::string>& text);
    Result ExecuteQuery(std::int32_t& number);
    Result ExecuteQuery(std::int64_t& number);
    /// Adds the first column of each row; a NULL text is absent.
    Result ExecuteQuery(std::vector<std::optional<std::string>>& resultList);
    Result ExecuteQuery(std::vector<std::int32_t>& resultList);
    /// Adds the first two columns of each row; a NULL text is absent, and a NULL key throws `ArgumentNullException`.
    /// A repeated key throws, except in the map to numbers, where it overwrites.
    Result ExecuteQuery(engine::OrderedMap<std::string, std::optional<std::string>>& map);
    Result ExecuteQuery(engine::OrderedMap<std::string, std::int32_t>& map);
    Result ExecuteQuery(engine::OrderedMap<std::int32_t, std::optional<std::string>>& map);

    /// Finalizes the statement early; any use after that throws `ObjectDisposedException`.
    void Dispose() { stmt.reset(); }

protected:
    /// `className` names the command in the messages of its failures.
    SimpleSQLiteCommand(SimpleSQLiteCommand&& prepared, const char* className)
        : SimpleSQLiteCommand(std::move(prepared)) {
        this->className = className;
    }

private:
    friend class SQLiteConnection;
    explicit SimpleSQLiteCommand(sqlite3_stmt* prepared);

    sqlite3_stmt* statement() const;
    std::string keyColumn() const;
    [[noreturn]] void failBinding(int code, const std::string& what);

    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt;
    const char* className = "SimpleSQLiteCommand";
    int paramIdx = 1;
    bool reset = true;
};

/// One open database, for the main thread. The file stays open until its statements are gone too.
class SQLiteConnection {
public:
    static constexpr const char* InMemory = ":memory:";

    explicit SQLiteConnection(const std::string& databasePath);
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;
    ~SQLiteConnection() { Dispose(); }

    /// Null once disposed.
    sqlite3* Handle() const { return handle; }
    void SetBusyTimeout(std::chrono::milliseconds timeout);
    /// Throws `SQLiteException` for a text that cannot be prepared.
    SimpleSQLiteCommand CreateCommand(const std::string& commandText);
    std::string GetErrmsg() const;
    void Dispose();

private:
    sqlite3* handle = nullptr;
};

}  // namespace kvr::content
