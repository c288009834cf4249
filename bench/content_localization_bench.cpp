/*
 * Times writing 10,000 pairs of key and text to a SQLite file, once through LocalizationDB and
 * once through plain sqlite3 calls. The pairs, the folder and the database are made before the
 * timed loop, and each iteration writes the same pairs to the same database again.
 */
#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <sqlite3.h>

#include "content/localization/localization_db.h"
#include "support/content/content_test.h"

namespace kvr::content {
namespace {

core::ILocalizer::Pairs tenThousandPairs() {
    core::ILocalizer::Pairs pairs;
    for (int i = 0; i < 10'000; ++i) {
        pairs.emplace_back(fmt::format("menu.entry.{}", i), fmt::format("The text of entry {}, a line long", i));
    }
    return pairs;
}

/// An engine on a device, which the database library asks for the platform that it runs on.
struct OnADevice : testing::ContentTest {
    void TestBody() override {}
};

void FillLocalizationDatabase(benchmark::State& state) {
    const OnADevice device;
    const testing::TemporaryFolder folder;
    const auto pairs = tenThousandPairs();
    LocalizationDB db;
    db.Init(std::make_shared<testing::TestDatabaseConfig>(folder.Path() / "texts.db"), false);
    for (auto _ : state) db.SetPairs(pairs);
}
BENCHMARK(FillLocalizationDatabase)->Unit(benchmark::kMillisecond);

/// The yardstick: the fill may take half as long again as this.
void FillThroughBareSQLite(benchmark::State& state) {
    const OnADevice device;
    const testing::TemporaryFolder folder;
    const auto pairs = tenThousandPairs();
    const SQLiteConnection conn(folder.Path() / "texts.db");
    const auto run = [&](const char* sql) { sqlite3_exec(conn.Handle(), sql, nullptr, nullptr, nullptr); };
    // The journal mode cannot change inside a transaction, so this runs before the first BEGIN.
    run("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
        "CREATE TABLE Lookup (key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL)");
    sqlite3_stmt* insert = nullptr;
    // From the second iteration on, the keys are already in the table, where a plain INSERT would
    // fail on the primary key.
    sqlite3_prepare_v2(conn.Handle(), "INSERT OR REPLACE INTO Lookup VALUES (?, ?)", -1, &insert, nullptr);
    for (auto _ : state) {
        // Without this transaction each of the 10,000 inserts would commit by itself.
        run("BEGIN");
        for (const auto& [key, text] : pairs) {
            // SQLITE_STATIC lets SQLite read the string in place, without a copy; `pairs` stays
            // alive and unchanged throughout.
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            sqlite3_step(insert);
            // A stepped statement must be reset before the next pair can be bound to it.
            sqlite3_reset(insert);
        }
        run("COMMIT");
    }
    sqlite3_finalize(insert);
}
BENCHMARK(FillThroughBareSQLite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kvr::content
