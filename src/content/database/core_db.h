#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "content/database/error_handler.h"
#include "content/database/table.h"
#include "engine/base/event.h"

namespace kvr::content {

/// Where a database lives and what it starts from.
class IDatabaseConfig {
public:
    virtual ~IDatabaseConfig() = default;

    /// A file of another version is discarded as a whole.
    virtual int SchemaVersion() const = 0;
    /// A file's path, or ":memory:".
    virtual std::string DbPath() const = 0;
    /// The path or address of a ready-made database to start from, and its version; empty for none.
    virtual std::string PrebuiltPath() const { return ""; }
    virtual std::string PrebuiltVersion() const { return ""; }
};

/// The base of every local database: it opens or makes the file, keeps its tables at their versions, and falls back to
/// memory when no file can be used. What needs a connection throws `InvalidOperationException` without one.
class CoreDB : public virtual engine::Tracked {
public:
    using Result = SQLite3::Result;

    /// Throws, closed, what fails outside the opening of a file; leaves `Initialized` false without throwing only when
    /// it has asked the app to quit.
    void Init(std::shared_ptr<const IDatabaseConfig> config, bool useExclusiveMode);
    /// `Init`, and once more on a new file when the old one fails the quick check.
    void InitWithIntegrityCheck(const std::shared_ptr<const IDatabaseConfig>& config, bool useExclusiveMode);
    bool Initialized() const { return initialized; }
    /// `Init` may follow either.
    void Close();
    virtual void CloseAndDelete();

    virtual std::shared_ptr<IErrorHandler> ErrorHandler() = 0;
    virtual void SetErrorHandler(std::shared_ptr<IErrorHandler> handler) = 0;

    SimpleSQLiteCommand GetCommand(const std::string& commandText);
    std::string GetLastErrorMessage() const { return conn ? conn->GetErrmsg() : ""; }
    std::string ClassName() const;

    /// Keeps a table that is there at its version, and rebuilds it otherwise.
    void AddTable(const Table& table);
    void DropTable(const Table& table);
    void RebuildTable(const Table& table);

    /// Transactions do not nest: whoever gets false must not call `EndTransaction`.
    bool BeginTransaction();
    void EndTransaction();

    Result ExecutePragma(const std::string& pragma);
    Result ExecutePragma(const std::string& pragma, const std::string& value);
    std::optional<std::string> GetPragma(const std::string& pragma);
    void PrintPragma(const std::string& pragma);

    bool IntegrityCheck() { return passes("PRAGMA integrity_check"); }
    bool QuickIntegrityCheck() { return passes("PRAGMA quick_check"); }
    bool Vacuum();
    /// Gives SQLite's caches back; it also runs when the device is low on memory.
    void FreeMemory();

protected:
    /// In the order of their creation.
    virtual std::vector<const Table*> InitialTables() const { return {}; }
    /// Once for each `Init`, when the tables exist: the place to prepare statements.
    virtual void initialize() = 0;
    /// Before the connection closes: the place to drop those statements.
    virtual void dispose() {}
    virtual void onTableRebuilt(const Table& /*table*/) {}

    /// Hands a result to the error handler. True when it is a success and the database is still open.
    bool report(Result result, const std::string& prefix);

    /// Runs the statement once for each of `count` rows, which `bind` gives it, in the caller's transaction if there is
    /// one; it opens none of its own. It stops at its first failure, and what came before that stays.
    Result writeRows(SimpleSQLiteCommand statement, std::size_t count, const char* prefix,
                     engine::FunctionRef<void(SimpleSQLiteCommand&, std::size_t)> bind);
    Result writePairs(const StringPairTable& table, std::span<const std::pair<std::string, std::string>> pairs,
                      const char* prefix);
    engine::OrderedMap<std::string, std::string> readPairs(const StringPairTable& table, const char* prefix,
                                                           Result& result);

    std::unique_ptr<SQLiteConnection> conn;

private:
    /// What became of the prebuilt copy: none to fetch, at the database's path, or none to be had this time.
    enum class Prebuilt { None, Copied, Failed };

    void open(bool useExclusiveMode);
    bool openExisting(bool useExclusiveMode);
    Prebuilt fetchPrebuilt();
    bool openPrebuilt(bool useExclusiveMode);
    /// Brings the open file's tables up to date; a file of another version, or too damaged to be read, is closed.
    bool adoptOrClose();
    bool openNew(bool useExclusiveMode);
    bool createConnection(bool useExclusiveMode, const std::string& dbPath);
    std::string schemaVersion() const;
    void createBaseSchema();
    bool isStoredAtItsVersion(const Table& table);
    Result runKept(std::optional<SimpleSQLiteCommand>& kept, const char* commandText);
    bool passes(const std::string& check);
    bool answersOk(const std::string& check);
    /// Whether the open file fails the quick check, or cannot even be read for it.
    bool isDamaged();
    void requireInitialized() const;

    StringToIntTable tableVersions{"TableVersions"};
    std::shared_ptr<const IDatabaseConfig> config;
    std::optional<SimpleSQLiteCommand> beginTransaction;
    std::optional<SimpleSQLiteCommand> commitTransaction;
    engine::Subscription onLowMemory;
    bool initialized = false;
    bool inTransaction = false;
};

}  // namespace kvr::content
