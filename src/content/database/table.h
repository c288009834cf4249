#pragma once

#include <string>
#include <vector>

#include "content/database/sqlite.h"

namespace kvr::content {

/// One table of a `CoreDB`: its schema, and the statements that work on it. Each statement is prepared anew for the
/// caller; without a connection that throws `InvalidOperationException`.
class Table {
public:
    virtual ~Table() = default;

    /// A table stored with another version is dropped and made anew.
    virtual int Version() const = 0;
    virtual std::string TableName() const = 0;
    /// What stands between the parentheses of CREATE TABLE.
    virtual std::string Fields() const = 0;
    /// Whole statements, run after the table is created.
    virtual std::vector<std::string> Indexes() const { return {}; }

    SimpleSQLiteCommand GetInsertCommand(SQLiteConnection* conn) const { return getInsertCommand(Opened(conn)); }
    SimpleSQLiteCommand GetSelectCommand(SQLiteConnection* conn) const { return getSelectCommand(Opened(conn)); }
    SimpleSQLiteCommand GetExistsCommand(SQLiteConnection* conn) const { return getExistsCommand(Opened(conn)); }
    SimpleSQLiteCommand GetDeleteCommand(SQLiteConnection* conn) const { return getDeleteCommand(Opened(conn)); }
    SimpleSQLiteCommand GetClearCommand(SQLiteConnection* conn) const;

    /// The connection, which must be there.
    static SQLiteConnection& Opened(SQLiteConnection* conn);

protected:
    virtual SimpleSQLiteCommand getInsertCommand(SQLiteConnection& conn) const = 0;
    virtual SimpleSQLiteCommand getSelectCommand(SQLiteConnection& conn) const = 0;
    virtual SimpleSQLiteCommand getExistsCommand(SQLiteConnection& conn) const = 0;
    virtual SimpleSQLiteCommand getDeleteCommand(SQLiteConnection& conn) const = 0;
};

/// A table of the columns "key" and "value". Inserting replaces, and the other statements take the key.
class KeyValueTable : public Table {
public:
    explicit KeyValueTable(std::string name) : name(std::move(name)) {}

    int Version() const override { return 1; }
    std::string TableName() const override { return name; }

protected:
    SimpleSQLiteCommand getInsertCommand(SQLiteConnection& conn) const override;
    SimpleSQLiteCommand getSelectCommand(SQLiteConnection& conn) const override;
    SimpleSQLiteCommand getExistsCommand(SQLiteConnection& conn) const override;
    SimpleSQLiteCommand getDeleteCommand(SQLiteConnection& conn) const override;

private:
    std::string name;
};

class StringPairTable : public KeyValueTable {
public:
    using KeyValueTable::KeyValueTable;

    std::string Fields() const override { return "key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL"; }
    /// Takes a LIKE pattern.
    SimpleSQLiteCommand GetKeysMatchingKeyCommand(SQLiteConnection* conn) const;
    SimpleSQLiteCommand GetSelectAllCommand(SQLiteConnection* conn) const;
};

class StringToIntTable : public KeyValueTable {
public:
    using KeyValueTable::KeyValueTable;

    std::string Fields() const override { return "key TEXT NOT NULL PRIMARY KEY, value INT NOT NULL"; }
};

}  // namespace kvr::content
