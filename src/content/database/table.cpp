/*
 * Puts together the SQL of the tables and prepares it on the caller's connection. SQLite cannot
 * bind an identifier, so a table's name goes into the text as it is and has to be valid there;
 * keys and values are bound.
 */
#include "content/database/table.h"

namespace kvr::content {

SimpleSQLiteCommand Table::GetClearCommand(SQLiteConnection* conn) const {
    return Opened(conn).CreateCommand("DELETE FROM " + TableName());
}

SQLiteConnection& Table::Opened(SQLiteConnection* conn) {
    if (!conn) throw engine::InvalidOperationException("Connection not initialized");
    return *conn;
}

// The key is parameter 1 and the value parameter 2.
SimpleSQLiteCommand KeyValueTable::getInsertCommand(SQLiteConnection& conn) const {
    return conn.CreateCommand("INSERT OR REPLACE INTO " + name + " (key, value) VALUES (?, ?)");
}

SimpleSQLiteCommand KeyValueTable::getSelectCommand(SQLiteConnection& conn) const {
    return conn.CreateCommand("SELECT value FROM " + name + " WHERE key=?");
}

// Gives one row either way, so read the number, 1 or 0.
SimpleSQLiteCommand KeyValueTable::getExistsCommand(SQLiteConnection& conn) const {
    return conn.CreateCommand("SELECT EXISTS(SELECT 1 FROM " + name + " WHERE key=? LIMIT 1)");
}

SimpleSQLiteCommand KeyValueTable::getDeleteCommand(SQLiteConnection& conn) const {
    return conn.CreateCommand("DELETE FROM " + name + " WHERE key=?");
}

// By default LIKE ignores the case of ASCII letters.
SimpleSQLiteCommand StringPairTable::GetKeysMatchingKeyCommand(SQLiteConnection* conn) const {
    return Opened(conn).CreateCommand("SELECT key FROM " + TableName() + " WHERE key LIKE ?");
}

SimpleSQLiteCommand StringPairTable::GetSelectAllCommand(SQLiteConnection* conn) const {
    return Opened(conn).CreateCommand("SELECT key, value FROM " + TableName());
}

}  // namespace kvr::content
