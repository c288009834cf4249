/*
 * Opens a SQLite database from the first source that works: the existing file, a prebuilt copy, a
 * new file, or memory. Each step that fails closes the connection, so a null `conn` tells the next
 * step to take over. Tables are kept or rebuilt by comparing their versions with the rows of
 * `tableVersions`. Results that go through `report` reach an error handler that may close the
 * database in the middle of a call, which is why `conn` is tested again after such steps.
 */
#include "content/database/core_db.h"

#include <boost/algorithm/string/predicate.hpp>

#include "commands/application/exit_application_control.h"
#include "commands/application/memory_watchdog.h"
#include "content/files/file_io.h"
#include "core/platform/os_utils.h"
#include "core/platform/player_prefs.h"
#include "core/services/finder.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/network/http/web_request.h"
#include "engine/types/type_info.h"

namespace kvr::content {

using namespace engine;
namespace KVRPlayerPrefs = core::KVRPlayerPrefs;
namespace File = KVRFileIO::File;

void CoreDB::Init(std::shared_ptr<const IDatabaseConfig> newConfig, bool useExclusiveMode) {
    if (!newConfig) throw ArgumentNullException("config");
    if (initialized) throw InvalidOperationException("DB " + ClassName() + " already initialized!");
    config = std::move(newConfig);
    try {
        open(useExclusiveMode);
    } catch (...) {
        // Left open, its transaction would still be running when `Init` is tried again, which could then start none.
        Close();
        throw;
    }
}

// With a usable file of the right version, `kept` is true, nothing is fetched and the later
// sources are skipped. With an in-memory path, `onDisk` is false and only the last connection is
// tried.
void CoreDB::open(bool useExclusiveMode) {
    const bool onDisk = config->DbPath() != SQLiteConnection::InMemory;
    const bool kept = onDisk && openExisting(useExclusiveMode);
    const Prebuilt prebuilt = onDisk && !kept ? fetchPrebuilt() : Prebuilt::None;
    // A copy that could not be had leaves what was at the path, which is kept when it is of this schema.
    const bool adopted = kept || (prebuilt != Prebuilt::None && openPrebuilt(useExclusiveMode));
    const bool onFile = adopted || (onDisk && openNew(useExclusiveMode));
    if (!onFile && !createConnection(useExclusiveMode, SQLiteConnection::InMemory)) {
        return commands::ExitApplicationControl::GlobalForceQuit();
    }

    // An adopted file had its tables brought up to date in `adoptOrClose` already.
    if (!adopted) createBaseSchema();
    // A commit that meets corruption closes the database through the error handler without
    // throwing.
    if (!conn) return;
    initialize();
    // Written after the tables and `initialize`: a new file whose set-up broke off keeps SQLite's
    // default of 0, and the next start does not adopt it unless the schema version is itself 0.
    report(ExecutePragma("user_version", schemaVersion()), "CoreDB.Init, ExecutePragma for user_version");
    if (!conn) return;
    // After a failed fetch the version stays unrecorded, so that the next start tries again. A copy that came is
    // recorded even when it could not be used: fetched again, it would replace what has been stored since.
    if (!config->PrebuiltVersion().empty() && prebuilt != Prebuilt::Failed) {
        // Stored under the database's path, where `openExisting` looks for it.
        KVRPlayerPrefs::SetString(config->DbPath(), config->PrebuiltVersion());
        KVRPlayerPrefs::Save();
    }
    // Set late, so `initialize` must not call what requires an initialized database, such as
    // `Vacuum` or the integrity checks.
    initialized = true;
    if (const auto watchdog = core::Finder::TryFind<commands::MemoryWatchdog>()) {
        // The callback holds `this`, so the subscription must not outlive the object's use;
        // `Close` resets it.
        onLowMemory = watchdog->OnMemoryWarningResolution.Subscribe([this] { FreeMemory(); });
    }
}

void CoreDB::InitWithIntegrityCheck(const std::shared_ptr<const IDatabaseConfig>& newConfig, bool useExclusiveMode) {
    Init(newConfig, useExclusiveMode);
    if (!initialized || QuickIntegrityCheck()) return;
    Log::Error("DB " + ClassName() + " failed integrity check, recreating");
    // `Init` refuses an open database, and would adopt the same damaged file again if it were
    // still at the path.
    CloseAndDelete();
    Init(newConfig, useExclusiveMode);
}

bool CoreDB::openExisting(bool useExclusiveMode) {
    if (!File::Exists(config->DbPath())) return false;
    if (!createConnection(useExclusiveMode, config->DbPath())) {
        Log::Error("Failed to initialize DB Connection for " + ClassName() + " (existing)");
        return false;
    }
    const std::string prebuilt = config->PrebuiltVersion();
    // With "3" recorded and "4" configured, the file is closed even if its schema matches, so that
    // the newer copy can take its place.
    if (prebuilt.empty() || KVRPlayerPrefs::GetString(config->DbPath()) == prebuilt) return adoptOrClose();
    Close();
    return false;
}

CoreDB::Prebuilt CoreDB::fetchPrebuilt() {
    const std::string source = config->PrebuiltPath();
    // An address cannot be looked up beforehand like a file; whether it can be had shows only
    // after the request, as `Failed`.
    const bool isAddress = source.find("://") != std::string::npos;
    if (source.empty() || !(isAddress || File::Exists(source))) return Prebuilt::None;
    Log::Info("Path exists, for prebuilt : " + source);
    // A copy that cannot be written fails `Init`; being atomic, it leaves the file that was there.
    if (isAddress) {
        WebRequest request(source);
        request.Send();
        // `Init` does not go on until the download has ended.
        request.Wait();
        if (request.Error()) return Prebuilt::Failed;
        File::WriteAllBytes(config->DbPath(), request.Data());
    } else {
        File::Copy(source, config->DbPath(), true);
    }
    core::OSUtils::SetNoBackupFlag(config->DbPath());
    return Prebuilt::Copied;
}

bool CoreDB::openPrebuilt(bool useExclusiveMode) {
    if (!createConnection(useExclusiveMode, config->DbPath())) {
        Log::Error("Failed to initialize DB Connection for " + ClassName() + " (after prebuilt copy)");
        return false;
    }
    return adoptOrClose();
}

bool CoreDB::adoptOrClose() {
    try {
        if (GetPragma("user_version") == schemaVersion()) {
            // A matching file version does not mean that every table is current: each table has
            // its own version and is rebuilt here if that differs.
            createBaseSchema();
            return conn != nullptr;
        }
    } catch (const SQLiteException&) {
        // A damaged file is made anew; on a sound one the failure is the caller's to hear.
        if (!isDamaged()) throw;
        Log::CurrentException();
    }
    Close();
    return false;
}

// What was at the path, damaged or of another schema, goes. The new database is an empty file of ours, left out of
// the device's backups before the connection writes anything to it.
bool CoreDB::openNew(bool useExclusiveMode) {
    Log::Guard([&] {
        // SQLite takes an empty file for a new database.
        File::WriteAllBytes(config->DbPath(), "");
        core::OSUtils::SetNoBackupFlag(config->DbPath());
        if (!createConnection(useExclusiveMode, config->DbPath())) {
            Log::Error("Failed to initialize DB Connection at path " + config->DbPath() + " (new)");
        }
    });
    // When this is false, `open` falls back to memory.
    return conn != nullptr;
}

// The journal is off, so SQLite cannot roll a transaction back, and a crash during a write can
// damage the file. Code built on this must not count on ROLLBACK; damage is met by the checks on
// opening and by the error handler.
bool CoreDB::createConnection(bool useExclusiveMode, const std::string& dbPath) {
    if (dbPath.empty()) throw ArgumentNullException("dbPath");
    const auto set = [this](const std::string& pragma, const char* value) {
        if (conn) report(ExecutePragma(pragma, value), "CoreDB.createConnection, ExecutePragma for " + pragma);
    };
    try {
        conn = std::make_unique<SQLiteConnection>(dbPath);
        if (useExclusiveMode && Application::IsMobile()) set("locking_mode", "EXCLUSIVE");
        set("journal_mode", "OFF");
        set("synchronous", "OFF");
        set("temp_store", "MEMORY");
    } catch (...) {
        Log::CurrentException();
        // Every failure ends as a null `conn` instead of an exception, which lets `open` go on to
        // the next source.
        Close();
    }
    return conn != nullptr;
}

std::string CoreDB::schemaVersion() const {
    // A schema version of 7 with a `tableVersions` version of 1 gives "8", so raising either one
    // discards older files.
    return std::to_string(config->SchemaVersion() + tableVersions.Version());
}

void CoreDB::createBaseSchema() {
    if (!BeginTransaction()) throw Exception("CoreDB.createBaseSchema, unable to start transaction!");
    // This table comes first because the version check of the others reads from it.
    AddTable(tableVersions);
    for (const Table* table : InitialTables()) AddTable(*table);
    EndTransaction();
}

void CoreDB::Close() {
    // This also runs when a connection failed before `initialize`, so an override must cope with
    // statements that were never prepared.
    dispose();
    // The kept statements belong to the connection and go before it.
    beginTransaction.reset();
    commitTransaction.reset();
    conn.reset();
    onLowMemory.Reset();
    initialized = inTransaction = false;
}

void CoreDB::CloseAndDelete() {
    Close();
    // `config` survives `Close`, so the path is still known here. It is null only before the first
    // `Init`.
    if (config && config->DbPath() != SQLiteConnection::InMemory) Log::Guard([&] { File::Delete(config->DbPath()); });
}

SimpleSQLiteCommand CoreDB::GetCommand(const std::string& commandText) {
    return Table::Opened(conn.get()).CreateCommand(commandText);
}

std::string CoreDB::ClassName() const {
    return InstanceOf(*this).type->name;
}

void CoreDB::AddTable(const Table& table) {
    if (!isStoredAtItsVersion(table)) RebuildTable(table);
}

bool CoreDB::isStoredAtItsVersion(const Table& table) {
    // Asked first for two reasons: a version row may remain for a table that is gone, and
    // `tableVersions` cannot be queried for its own version until it exists.
    auto countTables = GetCommand("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?");
    int count = 0;
    if (!IsSuccess(countTables.AddArgument(table.TableName()).ExecuteQuery(count)) || count <= 0) return false;
    int stored = 0;
    auto selectVersion = tableVersions.GetSelectCommand(conn.get());
    // Any difference counts, a higher stored version too: 3 stored against 2 wanted means a
    // rebuild, which loses the rows.
    return IsSuccess(selectVersion.AddArgument(table.TableName()).ExecuteQuery(stored)) && stored == table.Version();
}

void CoreDB::DropTable(const Table& table) {
    if (!IsSuccess(GetCommand("DROP TABLE IF EXISTS " + table.TableName()).ExecuteNonQuery())) return;
    // The row of `tableVersions` about itself went with the table.
    if (&table != &tableVersions)
        tableVersions.GetDeleteCommand(conn.get()).AddArgument(table.TableName()).ExecuteNonQuery();
}

void CoreDB::RebuildTable(const Table& table) {
    DropTable(table);
    // The version is recorded only for a table that was really created. When an outdated table
    // could not be dropped, the create fails as well, its old version row stays, and a later
    // `AddTable` sees the mismatch again.
    if (IsSuccess(GetCommand("CREATE TABLE " + table.TableName() + " (" + table.Fields() + ");").ExecuteNonQuery())) {
        auto recordVersion = tableVersions.GetInsertCommand(conn.get());
        recordVersion.AddArgument(table.TableName()).AddArgument(table.Version()).ExecuteNonQuery();
    }
    for (const std::string& index : table.Indexes()) {
        if (index.empty()) continue;
        Log::Info("Creating indexes " + index);
        GetCommand(index).ExecuteNonQuery();
    }
    // During `Init` this hook runs inside the schema transaction and before `initialize`, so an
    // override can neither begin a transaction nor use statements prepared there.
    onTableRebuilt(table);
}

bool CoreDB::BeginTransaction() {
    if (inTransaction) return false;
    // IMMEDIATE takes SQLite's write lock now, so a competing writer shows up here and not at the
    // first write.
    return inTransaction = report(runKept(beginTransaction, "BEGIN IMMEDIATE TRANSACTION"), "CoreDB.BeginTransaction");
}

void CoreDB::EndTransaction() {
    Table::Opened(conn.get());
    if (!inTransaction) throw InvalidOperationException("DB is not in a transaction");
    // After a failed commit the flag stays set: `EndTransaction` may be called again, and
    // `BeginTransaction` keeps refusing. If the handler closed the database, `Close` has already
    // cleared the flag.
    if (report(runKept(commitTransaction, "COMMIT TRANSACTION"), "CoreDB.EndTransaction")) inTransaction = false;
}

CoreDB::Result CoreDB::runKept(std::optional<SimpleSQLiteCommand>& kept, const char* commandText) {
    // Prepared at its first use and reused until `Close`, since a statement cannot outlast its
    // connection.
    if (!kept) kept = GetCommand(commandText);
    return kept->ExecuteNonQuery();
}

CoreDB::Result CoreDB::ExecutePragma(const std::string& pragma) {
    const Result result = GetCommand("PRAGMA " + pragma).ExecuteNonQuery();
    if (!IsSuccess(result)) Log::Warning("Failed to run PRAGMA " + pragma);
    return result;
}

CoreDB::Result CoreDB::ExecutePragma(const std::string& pragma, const std::string& value) {
    const Result result = GetCommand("PRAGMA " + pragma + "=" + value).ExecuteNonQuery();
    if (!IsSuccess(result)) Log::Warning("Unable to set PRAGMA " + pragma + " to " + value);
    return result;
}

std::optional<std::string> CoreDB::GetPragma(const std::string& pragma) {
    std::optional<std::string> value;
    GetCommand("PRAGMA " + pragma).ExecuteQuery(value);
    return value;
}

void CoreDB::PrintPragma(const std::string& pragma) {
    Log::Info("PRAMGA " + pragma + " set to " + GetPragma(pragma).value_or(""));
}

bool CoreDB::passes(const std::string& check) {
    requireInitialized();
    return answersOk(check);
}

// Unlike `passes`, this does not require `initialized`, because `isDamaged` needs it while `Init`
// is still opening the file.
bool CoreDB::answersOk(const std::string& check) {
    std::optional<std::string> verdict;
    // A sound database answers with the single row "ok"; a failed query or a missing verdict
    // counts as not passed.
    return IsSuccess(GetCommand(check).ExecuteQuery(verdict)) && boost::iequals(verdict.value_or(""), "ok");
}

bool CoreDB::isDamaged() {
    try {
        return !answersOk("PRAGMA quick_check");
    } catch (const SQLiteException&) {
        return true;
    }
}

bool CoreDB::Vacuum() {
    requireInitialized();
    // SQLite refuses VACUUM inside an open transaction.
    return IsSuccess(GetCommand("VACUUM").ExecuteNonQuery());
}

void CoreDB::FreeMemory() {
    // A warning that comes while the database is closed is ignored and does not throw.
    if (initialized) report(ExecutePragma("shrink_memory"), "CoreDB.FreeMemory");
}

bool CoreDB::report(Result result, const std::string& prefix) {
    ErrorHandler()->HandleError(result, prefix);
    // `conn` must be read after the handler has run, since the handler may have closed it.
    return conn && IsSuccess(result);
}

void CoreDB::requireInitialized() const {
    if (!initialized) throw InvalidOperationException("DB not initialized");
}

CoreDB::Result CoreDB::writeRows(SimpleSQLiteCommand statement, std::size_t count, const char* prefix,
                                 FunctionRef<void(SimpleSQLiteCommand&, std::size_t)> bind) {
    // No transaction of our own: its commit could end one that the caller began, and a commit that fails would leave
    // every later write in a transaction that is never committed.
    Result result = Result::OK;
    // With three rows and a failure in the second, the first stays written, the second is reported
    // and the third is never bound. A count of 0 returns `OK`.
    for (std::size_t row = 0; row < count && IsSuccess(result); ++row) {
        bind(statement, row);
        result = statement.ExecuteNonQuery();
        if (!IsSuccess(result)) report(result, prefix);
    }
    return result;
}

CoreDB::Result CoreDB::writePairs(const StringPairTable& table,
                                  std::span<const std::pair<std::string, std::string>> pairs, const char* prefix) {
    return writeRows(table.GetInsertCommand(conn.get()), pairs.size(), prefix,
                     [&](SimpleSQLiteCommand& insert, std::size_t row) {
                         insert.AddArguments(pairs[row].first, pairs[row].second);
                     });
}

OrderedMap<std::string, std::string> CoreDB::readPairs(const StringPairTable& table, const char* prefix,
                                                       Result& result) {
    OrderedMap<std::string, std::optional<std::string>> stored;
    result = table.GetSelectAllCommand(conn.get()).ExecuteQuery(stored);
    // An empty map can mean an empty table or a failed read; the caller tells them apart by
    // `result`.
    report(result, prefix);
    // The value column is NOT NULL; a NULL comes only from a damaged file, and its key then counts as not stored.
    OrderedMap<std::string, std::string> pairs;
    for (auto& [key, value] : stored) {
        if (value) pairs.Add(key, std::move(*value));
    }
    return pairs;
}

}  // namespace kvr::content
