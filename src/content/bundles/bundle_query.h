#pragma once

#include <iterator>

#include "content/database/sqlite.h"

namespace kvr::content {

/// A bundle as a database describes it.
struct DatabaseBundleInfo {
    std::string locale;
    int version = 0;
    int alt_version = 0;
    std::string IV;
    std::string BundleName;
};

class BundleSQLiteCommand;

/// The rows of a bundle query, stepped from the statement as they are walked. There is one record, filled again for
/// each row, so that a caller who keeps rows copies them. A walk can be started once; the statement stays where the
/// walk left it, at its end or wherever it was abandoned, until the command's `Reset`.
class BundleRows {
public:
    class Iterator {
    public:
        using value_type = DatabaseBundleInfo;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        const DatabaseBundleInfo& operator*() const { return rows->record; }
        const DatabaseBundleInfo* operator->() const { return &rows->record; }
        Iterator& operator++() {
            rows->step();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !rows || rows->ended; }

    private:
        friend class BundleRows;
        explicit Iterator(BundleRows* rows) : rows(rows) {}
        BundleRows* rows = nullptr;
    };

    BundleRows(const BundleRows&) = delete;
    BundleRows& operator=(const BundleRows&) = delete;

    /// Takes the first step. A second walk throws `NotSupportedException`.
    Iterator begin();
    std::default_sentinel_t end() const { return {}; }

private:
    friend class BundleSQLiteCommand;
    explicit BundleRows(BundleSQLiteCommand& command) : command(&command) {}
    void step();

    BundleSQLiteCommand* command;
    DatabaseBundleInfo record;
    bool started = false;
    bool ended = false;
};

/// A statement whose five columns are the fields of `DatabaseBundleInfo`, in their order.
class BundleSQLiteCommand : public SimpleSQLiteCommand {
public:
    BundleSQLiteCommand(SQLiteConnection& conn, const std::string& commandText)
        : SimpleSQLiteCommand(conn.CreateCommand(commandText)) {}

    /// Runs nothing until it is walked; the command must outlive the walk.
    BundleRows ExecuteBundleQuery() & { return BundleRows(*this); }
    BundleRows ExecuteBundleQuery() && = delete;

private:
    friend class BundleRows;
    /// False when no row is ready; a failed step ends the rows as their end does.
    bool readRow(DatabaseBundleInfo& record);
};

}  // namespace kvr::content
