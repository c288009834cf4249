/*
 * Tests the SQLite command layer and the databases built on it: null handling, versions, damaged
 * files, prebuilt copies and starts that fail. Most database tests go through Reopen, which closes
 * the database and initialises it again from the same configuration, so whatever is found
 * afterwards is what a start has kept. Where a failure is hard to bring about with a real file, a
 * test installs an error handler that recognises a step by its prefix and swaps the result or
 * throws; it has to be in place before the start it should affect. Expected log lines are taken by
 * count, and Logged::TakeAll clears the rest.
 */
#include "commands/application/memory_watchdog.h"
#include "content/localization/localization_db.h"
#include "core/platform/player_prefs.h"
#include "core/services/finder.h"
#include "engine/device/application.h"
#include "engine/files/files.h"
#include "support/content/content_test.h"
#include "support/core/thrown.h"
#include "support/engine/http_server.h"

namespace kvr::content {
namespace {

using namespace engine;
using namespace kvr::testing;
using SQLite3::Result;
using Text = std::optional<std::string>;

using SQLiteCommand = ContentTest;

TEST_F(SQLiteCommand, KeepsNullApartFromEmptyAndStaysUsableAfterFailures) {
    SQLiteConnection conn(SQLiteConnection::InMemory);
    conn.CreateCommand("CREATE TABLE t (id INT PRIMARY KEY, text TEXT)").ExecuteNonQuery();
    auto insert = conn.CreateCommand("INSERT INTO t VALUES (?, ?)");
    auto select = conn.CreateCommand("SELECT text FROM t WHERE id=?");

    // The statement has two parameters, so the third argument has nowhere to go and the bind fails
    // with a range error.
    EXPECT_THAT([&] { insert.AddArgument(1).AddArguments("a", "b"); },
                Fails<SQLiteException>("Unable to bind parameter b at 3. SQLite Error Range"));
    // The arguments of the failed call must not linger: this 1 has to land in the first parameter
    // again.
    EXPECT_EQ(insert.AddArgument(1).AddArgument(Text()).ExecuteNonQuery(), Result::Done);
    // A repeated key comes back as a result, not as an exception, and the command can be used
    // again on the next line.
    EXPECT_EQ(insert.AddArgument(1).AddArgument("again").ExecuteNonQuery(), Result::Constraint);
    EXPECT_EQ(Logged::Take("Cannot reset SimpleSQLiteCommand, returned status Constraint"), 1);
    // A default string_view has a null data pointer and length 0. It has to be stored as empty
    // text and not as NULL.
    EXPECT_EQ(insert.AddArgument(2).AddArgument(std::string_view()).ExecuteNonQuery(), Result::Done);

    // Key 2 holds empty text, key 1 holds NULL and key 3 has no row. The last two read the same,
    // and "stale" shows that the variable is overwritten even when no row comes back.
    for (const auto& [id, expected] : {std::pair<int, Text>{2, ""}, {1, std::nullopt}, {3, std::nullopt}}) {
        Text text = "stale";
        EXPECT_EQ(select.AddArgument(id).ExecuteQuery(text), Result::Done);
        EXPECT_EQ(text, expected) << id;
    }
    select.Dispose();
    EXPECT_THROW(select.AddArgument(1), ObjectDisposedException);
}

TEST_F(SQLiteCommand, StartsOverAfterItsRowHandlerThrew) {
    SQLiteConnection conn(SQLiteConnection::InMemory);
    // The second 'a' is a duplicate key for the map, so the handler throws with the statement
    // stopped at row two of three.
    auto rows = conn.CreateCommand("VALUES ('a', '1'), ('a', '2'), ('b', '3')");
    OrderedMap<std::string, Text> unique;
    EXPECT_THROW(rows.ExecuteQuery(unique), ArgumentException);

    // All three keys arrive, which shows that the statement started from its first row again and
    // did not go on with 'b'.
    std::vector<Text> keys;
    rows.ExecuteQuery(keys);
    EXPECT_THAT(keys, ::testing::ElementsAre("a", "a", "b"));
}

TEST_F(SQLiteCommand, TheListAndMapFormsReadNullAsAbsentAndRefuseANullKey) {
    SQLiteConnection conn(SQLiteConnection::InMemory);
    auto rows = conn.CreateCommand("VALUES ('a', NULL), ('', ''), ('b', 'x')");
    std::vector<Text> values;
    rows.ExecuteQuery(values);
    // A list takes the first column only, so the NULL in the second column of 'a' plays no part
    // here.
    EXPECT_THAT(values, ::testing::ElementsAre("a", "", "b"));
    OrderedMap<std::string, Text> byText;
    rows.ExecuteQuery(byText);
    EXPECT_EQ(byText.at("a"), std::nullopt);
    EXPECT_EQ(byText.at(""), "");
    EXPECT_EQ(byText.at("b"), "x");

    auto numbered = conn.CreateCommand("VALUES (NULL, 1), (2, NULL), (3, '')");
    values.clear();
    numbered.ExecuteQuery(values);
    // Numbers are read as text and NULL as an absent value, each in its own row's place.
    EXPECT_THAT(values, ::testing::ElementsAre(std::nullopt, "2", "3"));
    OrderedMap<std::int32_t, Text> byNumber;
    numbered.ExecuteQuery(byNumber);
    // For a numeric key, NULL reads as 0, whereas a text key that is NULL is refused below.
    EXPECT_EQ(byNumber.at(0), "1");
    EXPECT_EQ(byNumber.at(2), std::nullopt);
    EXPECT_EQ(byNumber.at(3), "");

    // The refusal concerns the key, so it is tried with text values and with numbers. Both maps
    // stay empty, and the statement runs a second time after the first throw.
    for (const char* query : {"VALUES (NULL, 'x')", "VALUES (NULL, 1)"}) {
        auto nullKey = conn.CreateCommand(query);
        OrderedMap<std::string, Text> texts;
        OrderedMap<std::string, std::int32_t> numbers;
        EXPECT_THROW(nullKey.ExecuteQuery(texts), ArgumentNullException) << query;
        EXPECT_THROW(nullKey.ExecuteQuery(numbers), ArgumentNullException) << query;
        EXPECT_TRUE(texts.empty() && numbers.empty()) << query;
    }
}

TEST_F(SQLiteCommand, TheLibraryIsSetUpForOneThreadExceptOnThePhoneAndTheEditorMayHaveDoneItFirst) {
    // The library is in use by now, so that setting it up again is a misuse.
    SQLiteConnection conn(SQLiteConnection::InMemory);
    // `refusals` is the number of log lines expected: 1 where the misuse is reported, 0 where
    // nothing is said.
    const struct {
        RuntimePlatform platform;
        int refusals;
    } rows[] = {{RuntimePlatform::Linux, 1},         {RuntimePlatform::Android, 1},   {RuntimePlatform::Windows, 1},
                {RuntimePlatform::WindowsEditor, 0}, {RuntimePlatform::MacEditor, 0}, {RuntimePlatform::IPhone, 0}};
    for (const auto& row : rows) {
        device->profile.platform = row.platform;
        SQLite3::SetUpLibrary();
        EXPECT_EQ(Logged::Take("Failed to set SQLite3 to SingleThread. Error = Misuse"), row.refusals)
            << Application::PlatformName();
    }
}

// Version and indexes are plain members, so a test can change a table's definition between two
// starts, as an update of the app would.
struct VersionedTable : StringPairTable {
    using StringPairTable::StringPairTable;
    int Version() const override { return version; }
    std::vector<std::string> Indexes() const override { return indexes; }
    int version = 1;
    std::vector<std::string> indexes;
};

class ShelfDB : public LocalizationReleaseDB {
public:
    // Takes its command from the open connection, so the database has to be initialised. The value
    // is a fixed "x", as the tests care only about keys.
    void Put(const std::string& key) { books.GetInsertCommand(conn.get()).AddArguments(key, "x").ExecuteNonQuery(); }
    bool Holds(const std::string& key) {
        // Starts at 0, so a query that writes nothing would count as not found.
        int exists = 0;
        books.GetExistsCommand(conn.get()).AddArgument(key).ExecuteQuery(exists);
        return exists != 0;
    }

    // Counts the call and then does the real work, which lets a test see that the base class's own
    // clean-up came through here.
    void CloseAndDelete() override {
        ++deletions;
        LocalizationReleaseDB::CloseAndDelete();
    }

    VersionedTable books{"Books"};
    VersionedTable notes{"Notes"};
    std::vector<std::string> rebuilt;
    int deletions = 0;

protected:
    // The pointers lead into this object, so a version changed on `books` or `notes` is seen at
    // the next start.
    std::vector<const Table*> InitialTables() const override { return {&books, &notes}; }
    void onTableRebuilt(const Table& table) override { rebuilt.push_back(table.TableName()); }
};

class Database : public ContentTest {
public:
    void Reopen() {
        // Also runs in front of a test's first start, so Close has to put up with a database that
        // was never opened.
        db.Close();
        // Cleared so that the list holds only the tables rebuilt by the start that follows.
        db.rebuilt.clear();
        db.Init(config, true);
    }

    /// The bytes of a sound database that holds the key.
    std::string FileHolding(const std::string& key) {
        // Uses a file named after the key, so "shelf.db" is left alone.
        const auto other = DatabaseAt(key + ".db");
        ShelfDB source;
        source.Init(other, false);
        source.Put(key);
        // Closed before the file is read, so that the bytes are those of a finished database.
        source.Close();
        return Files::ReadAll(other->path);
    }

    // Shared with the database, so a test edits it in place and then calls Reopen.
    std::shared_ptr<TestDatabaseConfig> config = DatabaseAt("shelf.db");
    ShelfDB db;
};

TEST_F(Database, KeepsItsDataUntilAVersionChanges) {
    Reopen();
    db.Put("atlas");
    EXPECT_EQ(db.GetPragma("user_version"), "4");
    EXPECT_THAT([&] { db.Init(config, true); }, Fails("DB ShelfDB already initialized!"));

    Reopen();
    EXPECT_THAT(db.rebuilt, ::testing::IsEmpty());

    // A table's version concerns that table alone: "Notes" is rebuilt and the key in "Books"
    // stays.
    db.notes.version = 2;
    Reopen();
    EXPECT_THAT(db.rebuilt, ::testing::ElementsAre("Notes"));
    EXPECT_TRUE(db.Holds("atlas"));

    // A change of the schema version clears everything, including "Books", whose own version has
    // not moved.
    config->schemaVersion = 4;
    Reopen();
    EXPECT_FALSE(db.Holds("atlas"));
}

TEST_F(Database, ATableWithoutAVersionOfItsOwnCountsAsVersionZero) {
    for (const int version : {0, 1}) {
        SCOPED_TRACE(version);
        // The first pass ends with version 0 and the key in place. Going back to 1 rebuilds
        // "Books", so the second pass starts with an empty table.
        db.books.version = 1;
        Reopen();
        db.Put("atlas");
        // Takes away the recorded version, which then counts as 0. A table at version 0 matches
        // and keeps its data; one at version 1 differs and is rebuilt.
        db.GetCommand("DELETE FROM TableVersions WHERE key='Books'").ExecuteNonQuery();
        db.books.version = version;
        Reopen();
        EXPECT_EQ(db.Holds("atlas"), version == 0);
        EXPECT_EQ(db.rebuilt, version == 0 ? std::vector<std::string>() : std::vector<std::string>{"Books"});
    }
}

TEST_F(Database, AStatementThatFailsOnAKeptFileReachesTheCallerAndTheFileStays) {
    Reopen();
    db.Put("atlas");
    db.notes.version = 2;
    // The new version makes the start rebuild "Notes", and the index on a column that does not
    // exist makes that fail.
    db.notes.indexes = {"CREATE INDEX NotesByNothing ON Notes (missing)"};
    EXPECT_THAT([&] { Reopen(); }, Fails<SQLiteException>("no such column: missing"));
    EXPECT_FALSE(db.Initialized());

    // The failed start has closed what it opened, so that a second one needs no `Close` first.
    db.notes.indexes.clear();
    db.rebuilt.clear();
    // Calls Init directly, because Reopen would close the database first and hide a connection
    // left open.
    db.Init(config, true);
    EXPECT_TRUE(db.Holds("atlas"));
    // "Notes" is rebuilt once more, so the failed start did not record version 2 as done.
    EXPECT_THAT(db.rebuilt, ::testing::ElementsAre("Notes"));
    Logged::TakeAll();
}

TEST_F(Database, ACorruptResultAtTheFirstTransactionFailsTheStartAfterAskingToQuit) {
    struct CorruptTransactions : DefaultLocalizationErrorHandler {
        using DefaultLocalizationErrorHandler::DefaultLocalizationErrorHandler;
        bool HandleError(Result result, const std::string& prefix) override {
            // Turns the result of that one step into Corrupt and passes the others on as they are.
            // The call goes to DefaultErrorHandler directly, past the class this one derives from.
            return DefaultErrorHandler::HandleError(prefix == "CoreDB.BeginTransaction" ? Result::Corrupt : result,
                                                    prefix);
        }
    };
    db.SetErrorHandler(std::make_shared<CorruptTransactions>(&db));
    EXPECT_THAT([&] { Reopen(); }, Fails("CoreDB.createBaseSchema, unable to start transaction!"));
    EXPECT_FALSE(db.Initialized());
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_FALSE(std::filesystem::exists(config->path));
    Logged::TakeAll();
}

TEST_F(Database, TransactionsDoNotNestAndEndWithTheConnection) {
    Reopen();
    EXPECT_THAT([&] { db.EndTransaction(); }, Fails("DB is not in a transaction"));
    // The first call starts a transaction. The second, with that one still open, answers false and
    // does not throw.
    EXPECT_TRUE(db.BeginTransaction());
    EXPECT_FALSE(db.BeginTransaction());

    // Closes the connection with a transaction still open. The next one can begin, so the state
    // ended with the connection.
    Reopen();
    EXPECT_TRUE(db.BeginTransaction());
}

TEST_F(Database, ADamagedFileIsRebuilt) {
    constexpr std::size_t page = 4096;
    const std::string sound = FileHolding("atlas");
    const auto garbledAt = [&](std::size_t from, std::size_t count) {
        // Works on a temporary copy, so `sound` stays intact for the next case. garbledAt(100,
        // 3996) overwrites bytes 100 to 4095, which spares the 100-byte header that SQLite puts
        // first and ruins the schema behind it.
        return std::string(sound).replace(from, count, count, '\xAB');
    };
    // The cases run from a file without a valid header to one with a sound first page and garbled
    // pages after it, so the damage is met at different stages of a start.
    const std::pair<const char*, std::string> files[] = {
        {"garbage", std::string(3 * page, '?')},        {"cut in the header", sound.substr(0, 40)},
        {"cut after a page", sound.substr(0, page)},    {"cut in a page", sound.substr(0, 2 * page + 99)},
        {"garbled schema", garbledAt(100, page - 100)}, {"garbled table versions", garbledAt(page, 2 * page)}};
    for (const auto& [damage, bytes] : files) {
        SCOPED_TRACE(damage);
        // The old connection has to be gone before its file is overwritten.
        db.Close();
        folder.Write("shelf.db", bytes);
        Reopen();
        db.Put("fresh");
        // A second start proves that the rebuilt database is in the file: one held in memory would
        // have lost the key.
        Reopen();
        EXPECT_TRUE(db.Holds("fresh"));
        EXPECT_TRUE(db.IntegrityCheck());
        EXPECT_FALSE(Application::IsQuitting());
        Logged::TakeAll();
    }
}

TEST_F(Database, TheIntegrityCheckFindsDamageThatOpeningDoesNot) {
    std::string bytes = FileHolding("atlas");
    // Overwrites the last 4096 bytes only, which opening the database does not notice and the
    // integrity check does.
    bytes.replace(bytes.size() - 4096, 4096, 4096, '\xAB');
    folder.Write("shelf.db", bytes);
    LocalizationDB texts;
    texts.InitWithIntegrityCheck(config, false);

    EXPECT_EQ(Logged::Take("DB LocalizationDB failed integrity check, recreating"), 1);
    Logged::Take("Cannot reset");
    // Put out of service with its old file only, the localizer serves from the new one.
    EXPECT_TRUE(texts.Initialized());
    EXPECT_FALSE(texts.Disabled());
    texts.SetPairs({{"yes", "Ja"}});
    EXPECT_EQ(texts.Localize("yes", {}), "Ja");

    // The database's own clean-up runs on the way, and one that its user disabled stays so.
    texts.Close();
    folder.Write("shelf.db", bytes);
    // Disabled before the start this time, so the recreation must not put the localizer back into
    // service.
    texts.SetDisabled(true);
    texts.InitWithIntegrityCheck(config, false);
    EXPECT_TRUE(texts.Disabled());
    folder.Write("shelf.db", bytes);
    db.InitWithIntegrityCheck(config, false);
    // Exactly one call to CloseAndDelete, through the override that counts it.
    EXPECT_EQ(db.deletions, 1);
    EXPECT_FALSE(db.Holds("atlas"));
    Logged::TakeAll();
}

TEST_F(Database, RunsFromMemoryWhereNoFileCanBeWritten) {
    // The kernel's /proc tree does not let a process create a file, whatever its rights.
    config->path = "/proc/shelf.db";
    Reopen();
    db.Put("atlas");

    EXPECT_TRUE(db.Holds("atlas"));
    EXPECT_FALSE(Application::IsQuitting());
    // The empty file that the connection would open cannot be written, so no connection to it is tried.
    EXPECT_EQ(Logged::Take("Could not find file '/proc/shelf.db'."), 1);
    EXPECT_EQ(Logged::Take("(new)"), 0);
    EXPECT_THAT(device->phone.excludedFromBackup, ::testing::IsEmpty());
    EXPECT_THAT([] { SQLiteConnection("/proc/shelf.db"); },
                Fails<SQLiteException>("Unable to open database connection"));
}

TEST_F(Database, ANewFileIsWrittenAndLeftOutOfBackupsBeforeItsConnectionOpens) {
    // Only the connection to the file is refused; the one in memory that follows is let through.
    struct FileConnectionRefused : DefaultLocalizationErrorHandler {
        using DefaultLocalizationErrorHandler::DefaultLocalizationErrorHandler;
        bool HandleError(Result result, const std::string& prefix) override {
            // The exchange returns the old value, so the first matching call sees false and throws
            // while later ones see true and pass. It is evaluated only when the prefix matches, so
            // other steps do not use it up.
            if (prefix.starts_with("CoreDB.createConnection") && !std::exchange(refused, true)) {
                throw Exception("The connection is refused.");
            }
            return DefaultErrorHandler::HandleError(result, prefix);
        }
        bool refused = false;
    };
    db.SetErrorHandler(std::make_shared<FileConnectionRefused>(&db));
    Reopen();

    EXPECT_TRUE(db.Initialized());
    EXPECT_EQ(Logged::Take("The connection is refused."), 1);
    EXPECT_EQ(Logged::Take("Failed to initialize DB Connection at path " + config->path + " (new)"), 1);
    // The file exists and is empty although its connection was refused, so it was written
    // beforehand.
    EXPECT_EQ(Files::ReadAll(config->path), "");
    EXPECT_THAT(device->phone.excludedFromBackup, ::testing::ElementsAre(config->path));
}

TEST_F(Database, ALockThatIsNotGivenBackEndsAStepAfterAWhile) {
    using namespace std::chrono_literals;
    const std::string path = folder.Path() / "locked.db";
    SQLiteConnection holder(path);
    // Two connections to one file, so that the lock held by one blocks the other.
    SQLiteConnection waiter(path);
    holder.CreateCommand("CREATE TABLE t (n INT)").ExecuteNonQuery();
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first write.
    holder.CreateCommand("BEGIN IMMEDIATE TRANSACTION").ExecuteNonQuery();
    auto insert = waiter.CreateCommand("INSERT INTO t VALUES (1)");

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(insert.ExecuteNonQuery(), Result::Busy);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Measured on the real clock: the step has to keep trying for at least 3 seconds and give up
    // before 6. This makes the test a slow one.
    EXPECT_GE(waited, 3s);
    EXPECT_LT(waited, 6s);
    EXPECT_EQ(Logged::Take("Cannot reset SimpleSQLiteCommand, returned status Busy"), 1);

    // With the lock released, the very command that was turned away succeeds, so Busy did not
    // spoil it.
    holder.CreateCommand("COMMIT TRANSACTION").ExecuteNonQuery();
    EXPECT_EQ(insert.ExecuteNonQuery(), Result::Done);
}

TEST_F(Database, InMemoryTouchesNoFile) {
    config->path = SQLiteConnection::InMemory;
    Reopen();
    EXPECT_TRUE(db.Initialized());
    // The special name must not be taken for a path, which would leave a file of that name in the
    // working directory.
    EXPECT_FALSE(std::filesystem::exists(SQLiteConnection::InMemory));
}

TEST_F(Database, InMemoryWithoutAConnectionAsksToQuitAndTriesNoFile) {
    struct NoConnection : DefaultLocalizationErrorHandler {
        using DefaultLocalizationErrorHandler::DefaultLocalizationErrorHandler;
        bool HandleError(Result result, const std::string& prefix) override {
            // Refuses each connection, whatever it is for, so the database in memory cannot open
            // either.
            if (prefix.starts_with("CoreDB.createConnection")) throw Exception("The connection is refused.");
            return DefaultErrorHandler::HandleError(result, prefix);
        }
    };
    config->path = SQLiteConnection::InMemory;
    db.SetErrorHandler(std::make_shared<NoConnection>(&db));
    Reopen();

    EXPECT_FALSE(db.Initialized());
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(Logged::Take("The connection is refused."), 1);
    // "(new)" marks a failed connection to a fresh file, so its absence shows that none was tried.
    EXPECT_EQ(Logged::Take("(new)"), 0);
    EXPECT_FALSE(std::filesystem::exists(SQLiteConnection::InMemory));
}

TEST_F(Database, StaysUninitializedOnceItHasAskedToQuit) {
    struct AlwaysCorrupt : DefaultLocalizationErrorHandler {
        using DefaultLocalizationErrorHandler::DefaultLocalizationErrorHandler;
        bool HandleError(Result, const std::string& prefix) override {
            // Ignores the real result, so even a step that went well counts as corrupt. Reopen
            // still returns normally, and the failure shows in the state of the database and the
            // request to quit.
            return DefaultErrorHandler::HandleError(Result::Corrupt, prefix);
        }
    };
    db.SetErrorHandler(std::make_shared<AlwaysCorrupt>(&db));
    Reopen();

    EXPECT_FALSE(db.Initialized());
    EXPECT_TRUE(Application::IsQuitting());
    Logged::TakeAll();
}

TEST_F(Database, ACorruptResultForTheVersionItWritesLeavesItUninitializedAndDeletedAndRecordsNoPrebuiltCopy) {
    struct CorruptVersion : DefaultLocalizationErrorHandler {
        using DefaultLocalizationErrorHandler::DefaultLocalizationErrorHandler;
        bool HandleError(Result result, const std::string& prefix) override {
            // Compares the whole prefix, so only the writing of the version is affected and the
            // steps before it run normally.
            const bool corrupt = prefix == "CoreDB.Init, ExecutePragma for user_version";
            return DefaultErrorHandler::HandleError(corrupt ? Result::Corrupt : result, prefix);
        }
    };
    config->prebuiltPath = folder.Write("prebuilt", FileHolding("first"));
    config->prebuiltVersion = "1";
    db.SetErrorHandler(std::make_shared<CorruptVersion>(&db));
    Reopen();

    EXPECT_FALSE(db.Initialized());
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_FALSE(std::filesystem::exists(config->path));
    // The version of a prebuilt copy is stored under the database's path. Recorded here, it would
    // keep the next start from installing the copy again, although the file has been deleted.
    EXPECT_FALSE(core::KVRPlayerPrefs::HasKey(config->path));
    EXPECT_EQ(Logged::Take("DB ShelfDB corrupt, forcing restart"), 1);
    Logged::TakeAll();
}

TEST_F(Database, FreeingMemoryGivesTheCachesBackOnlyWhileInitializedAndWhenTheDeviceRunsLow) {
    struct Heard : DefaultLocalizationErrorHandler {
        using DefaultLocalizationErrorHandler::DefaultLocalizationErrorHandler;
        bool HandleError(Result result, const std::string& prefix) override {
            // Notes the result before passing it on, so the list has one entry for each time the
            // memory was really freed.
            if (prefix == "CoreDB.FreeMemory") results.push_back(result);
            return DefaultErrorHandler::HandleError(result, prefix);
        }
        std::vector<Result> results;
    };
    const auto heard = std::make_shared<Heard>(&db);
    db.SetErrorHandler(heard);
    const auto watchdog = NewObject()->AddComponent<commands::MemoryWatchdog>();
    // The tag is what the lookup goes by, so it has to be set before the database starts and looks
    // for the watchdog.
    watchdog->sceneObject().tag = core::Finder::TAG;

    db.FreeMemory();
    EXPECT_THAT(heard->results, ::testing::IsEmpty()) << "before Init";
    Reopen();
    db.FreeMemory();
    watchdog->OnMemoryWarningResolution.Raise();
    // One entry comes from the direct call and one from the warning.
    EXPECT_THAT(heard->results, ::testing::ElementsAre(Result::Done, Result::Done));

    db.Close();
    // After Close the warning must no longer reach the database, so the count stays at 2.
    watchdog->OnMemoryWarningResolution.Raise();
    EXPECT_THAT(heard->results, ::testing::SizeIs(2)) << "after Close";
}

TEST_F(Database, ChecksAndUpkeepNeedAnInitializedDatabase) {
    const std::pair<const char*, std::function<bool()>> checks[] = {
        {"integrity", [&] { return db.IntegrityCheck(); }},
        {"quick", [&] { return db.QuickIntegrityCheck(); }},
        {"vacuum", [&] { return db.Vacuum(); }},
    };
    // Run before the first start: each check throws and does not report a false result that could
    // pass for damage.
    for (const auto& [name, check] : checks) EXPECT_THAT(check, Fails("DB not initialized")) << name;
    Reopen();
    db.Put("atlas");
    for (const auto& [name, check] : checks) EXPECT_TRUE(check()) << name;
    EXPECT_TRUE(db.Holds("atlas"));

    // SQLite cleans up nothing within a transaction.
    ASSERT_TRUE(db.BeginTransaction());
    // Within a transaction the answer is false, whereas a database that is not initialised throws.
    EXPECT_FALSE(db.Vacuum());
    Logged::TakeAll();
}

TEST_F(Database, APragmaIsPrintedWithTheValueItHasNow) {
    Reopen();
    db.PrintPragma("user_version");
    db.PrintPragma("journal_mode");
    EXPECT_EQ(Logged::Take("PRAMGA user_version set to 4"), 1);
    // Compares the log's text letter for letter. With the mode off, SQLite keeps no rollback
    // journal for this database.
    EXPECT_EQ(Logged::Take("PRAMGA journal_mode set to off"), 1);
}

TEST_F(Database, ANewPrebuiltVersionReplacesTheFile) {
    config->prebuiltPath = folder.Write("prebuilt", FileHolding("first"));
    config->prebuiltVersion = "1";
    Reopen();
    EXPECT_TRUE(db.Holds("first"));

    // New contents under the same version are not installed, since the version alone decides. The
    // change to "2" below brings them in.
    folder.Write("prebuilt", FileHolding("second"));
    Reopen();
    EXPECT_TRUE(db.Holds("first"));

    config->prebuiltVersion = "2";
    Reopen();
    EXPECT_TRUE(db.Holds("second"));
}

TEST_F(Database, APrebuiltCopyThatIsNotThereLeavesTheFileToTheApp) {
    config->prebuiltPath = folder.Path() / "nowhere.db";
    config->prebuiltVersion = "1";
    Reopen();
    db.Put("mine");

    // The copy is still missing at the second start, and that must not cost the app what it has
    // stored in the meantime.
    Reopen();
    EXPECT_TRUE(db.Holds("mine"));
}

TEST_F(Database, APrebuiltCopyThatCannotBeInstalledFailsTheStartAndLeavesTheFile) {
    Reopen();
    db.Put("mine");
    // The kernel's file of a process's memory fails at the first byte read.
    config->prebuiltPath = "/proc/self/mem";
    config->prebuiltVersion = "1";
    EXPECT_THROW(Reopen(), IOException);
    EXPECT_FALSE(db.Initialized());
    EXPECT_FALSE(core::KVRPlayerPrefs::HasKey(config->path));

    // With both fields empty the start involves no prebuilt copy, and the file turns out to be
    // untouched by the failed one.
    config->prebuiltPath = config->prebuiltVersion = "";
    Reopen();
    EXPECT_TRUE(db.Holds("mine"));
}

TEST_F(Database, APrebuiltVersionThatCannotBeSavedFailsTheStart) {
    config->prebuiltPath = folder.Write("prebuilt", FileHolding("first"));
    config->prebuiltVersion = "1";
    const std::filesystem::path preferences = device->profile.folders.preferences;
    std::filesystem::remove_all(preferences);
    // A file now stands where the preferences folder should be, so the copy can be installed but
    // its version cannot be saved.
    Files::WriteAtomically(preferences, "a file where the folder belongs");
    EXPECT_THROW(Reopen(), IOException);
    EXPECT_FALSE(db.Initialized());

    std::filesystem::remove(preferences);
    // With the obstacle gone, the same start succeeds and records the version, so the failed one
    // left nothing in the way.
    Reopen();
    EXPECT_TRUE(db.Holds("first"));
    EXPECT_EQ(core::KVRPlayerPrefs::GetString(config->path), "1");
}

TEST_F(Database, APrebuiltCopyThatCannotBeUsedIsRecordedSoThatWhatIsStoredSinceStays) {
    const HttpServer broken(HttpAnswer{.body = "not a database at all"});
    for (const bool downloaded : {false, true}) {
        SCOPED_TRACE(downloaded);
        config->prebuiltPath = downloaded ? broken.Url() : folder.Write("prebuilt", "not a database at all").string();
        // The second pass needs a new version, because "1" was recorded by the first and would not
        // be installed again.
        config->prebuiltVersion = downloaded ? "2" : "1";
        Reopen();
        EXPECT_EQ(Logged::Take("Failed to initialize DB Connection for ShelfDB (after prebuilt copy)"), 1);
        EXPECT_GE(Logged::Take("file is not a database"), 1);
        // Recorded although the copy was useless. Otherwise the next start would install it once
        // more and wipe out the "mine" stored below.
        EXPECT_EQ(core::KVRPlayerPrefs::GetString(config->path), config->prebuiltVersion);
        db.Put("mine");

        Reopen();
        EXPECT_TRUE(db.Holds("mine"));
    }
}

TEST_F(Database, AFailedPrebuiltDownloadKeepsTheOlderCopyAndIsTriedAgainAtTheNextStart) {
    const HttpServer down(HttpAnswer{.status = 503});
    const HttpServer first(HttpAnswer{.body = FileHolding("first")});
    const HttpServer second(HttpAnswer{.body = FileHolding("second")});
    config->prebuiltVersion = "1";
    config->prebuiltPath = down.Url();
    Reopen();
    EXPECT_TRUE(db.Initialized());
    // A failed download records nothing, so the same version "1" is tried again as soon as the
    // address works.
    EXPECT_FALSE(core::KVRPlayerPrefs::HasKey(config->path));

    config->prebuiltPath = first.Url();
    Reopen();
    EXPECT_TRUE(db.Holds("first"));
    db.Put("mine");

    config->prebuiltVersion = "2";
    config->prebuiltPath = down.Url();
    Reopen();
    EXPECT_TRUE(db.Holds("first"));
    EXPECT_TRUE(db.Holds("mine"));
    // The record still says "1" after the failed update, and the old file stays in use with what
    // the app added to it.
    EXPECT_EQ(core::KVRPlayerPrefs::GetString(config->path), "1");

    config->prebuiltPath = second.Url();
    Reopen();
    EXPECT_TRUE(db.Holds("second"));
    // The new copy replaces the file as a whole, so the app's own entries go with the old one.
    EXPECT_FALSE(db.Holds("mine"));
}

}  // namespace
}  // namespace kvr::content
