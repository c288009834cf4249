/*
 * Builds the SQL for a table with one row per archetype and one column per attribute, and turns
 * its rows back into archetypes. Attribute columns are named after their numeric keys and follow
 * the id in the order of orderedTableColumns. A select uses that order twice, for its column list
 * and for the mapping by which readRow decodes, so the two must stay in step. Values are bound by
 * the caller, while lists of IDs are written into the statement.
 */
#include "content/archetypes/archetype_table.h"

#include <fmt/core.h>

#include "engine/base/log.h"

namespace kvr::content {

using namespace engine;
using core::ArchetypeID;
using core::Strings::Join;

namespace {

/// In brackets, because SQLite takes an unknown name in double quotes for a text.
std::string columnOf(int key) {
    // Key 12 becomes [12]; bare, SQLite would read it as the number 12.
    return fmt::format("[{}]", key);
}

std::string placeholders(std::size_t count) {
    // A count of 3 gives (?, ?, ?). A count of 0 gives (), which SQLite accepts after IN as an
    // empty list.
    return "(" + Join(std::vector<std::string>(count, "?"), ", ") + ")";
}

/// The text of an id is only ever digits and hyphens, and there may be more ids than a statement has parameters.
std::string idList(const std::vector<ArchetypeID>& ids) {
    std::vector<std::string> texts;
    for (const ArchetypeID& id : ids) texts.push_back("'" + id.ToString() + "'");
    return "(" + Join(texts, ",") + ")";
}

/// An empty column is left out, and so is a column of a type that cannot be read, however empty it is.
data::MutableAttributePtr decode(const TableColumn& column, const std::optional<std::string>& text,
                                 const char* operation) {
    const std::string type = column.SQLType();
    if (type != "TEXT" && type != "INTEGER" && type != "REAL") {
        Log::Error(fmt::format("Unhandled SQL type {} in {}", type, operation));
        return nullptr;
    }
    if (!text || text->empty()) return nullptr;
    // Text is converted outside the try, so a FormatException from it reaches the caller. A
    // malformed number, such as abc in an INTEGER column, is logged and costs the archetype only
    // that attribute.
    if (type == "TEXT") return column.SQLToValue(*text);
    try {
        return column.SQLToValue(*text);
    } catch (const FormatException&) {
        Log::Error(fmt::format("Couldn't convert {} to {} for param {}", *text, type, column.AttributeEnum()));
        Log::CurrentException();
        return nullptr;
    }
}

}  // namespace

void ArchetypeSQLiteCommand::SetParameterMapping(const TableColumns& columns) {
    int index = 0;
    // Result column 0 is the id, so the increment comes first: the first attribute column gets
    // index 1, the second 2, just as columnNames lists them.
    for (const auto& column : columns) parameterMapping.Add(++index, column);
}

SQLite3::Result ArchetypeSQLiteCommand::ExecuteQuery(std::vector<ArchetypePtr>& archetypes) {
    // Rows are appended to what the vector already holds, and those read before a failure stay in
    // it; the caller has to look at the result.
    return ForEachRow([&] { archetypes.push_back(readRow("ExecuteQuery")); });
}

SQLite3::Result ArchetypeSQLiteCommand::ExecuteSingleQuery(ArchetypePtr& archetype) {
    // Cleared first, so a query without a row leaves null and not an earlier archetype. If several
    // rows came, the last would win.
    archetype.reset();
    return ForEachRow([&] { archetype = readRow("ExecuteSingleQuery"); });
}

ArchetypePtr ArchetypeSQLiteCommand::readRow(const char* operation) const {
    std::vector<data::MutableAttributePtr> attributes;
    for (const auto& [index, column] : parameterMapping) {
        // A column that decodes to nothing is skipped, so the archetype is created without that
        // attribute.
        if (auto attribute = decode(*column, ColumnString(index), operation)) attributes.push_back(attribute);
    }
    return factory->Create(ArchetypeID(ColumnString(0).value_or("")), data::MutableAttributes::Adopt(attributes));
}

std::shared_ptr<const TableColumn> ArchetypeTable::getTableColumnForAttributeKey(int key) const {
    for (const auto& column : orderedTableColumns()) {
        if (column->AttributeEnum() == key) return column;
    }
    // In ArchetypeDB::write this throw comes before the insert is built, so one unknown key keeps
    // the whole archetype from being saved.
    throw KeyNotFoundException(fmt::format("The table {} has no column for the attribute {}.", name, key));
}

std::vector<std::string> ArchetypeTable::columnNames() const {
    std::vector<std::string> names{"id"};
    for (const auto& column : orderedTableColumns()) names.push_back(columnOf(column->AttributeEnum()));
    return names;
}

SimpleSQLiteCommand ArchetypeTable::insertInto(SQLiteConnection& conn, const std::vector<std::string>& columns) const {
    // Columns id, [3] and [7] give (id, [3], [7]) VALUES (?, ?, ?). OR REPLACE swaps a conflicting
    // row as a whole, so columns left out here do not keep their former values.
    return conn.CreateCommand(fmt::format("INSERT OR REPLACE INTO {} ({}) VALUES {}", name, Join(columns, ", "),
                                          placeholders(columns.size())));
}

SimpleSQLiteCommand ArchetypeTable::GetInsertAttributesCommand(SQLiteConnection* conn,
                                                               const std::vector<int>& keys) const {
    // The caller must bind the ID first and then the values in the order of the keys.
    std::vector<std::string> columns{"id"};
    for (const int key : keys) columns.push_back(columnOf(key));
    return insertInto(Opened(conn), columns);
}

SimpleSQLiteCommand ArchetypeTable::getInsertCommand(SQLiteConnection& conn) const {
    return insertInto(conn, columnNames());
}

SimpleSQLiteCommand ArchetypeTable::getSelectCommand(SQLiteConnection& conn) const {
    return conn.CreateCommand("SELECT id FROM " + name + " WHERE id=?");
}

SimpleSQLiteCommand ArchetypeTable::getExistsCommand(SQLiteConnection& conn) const {
    // EXISTS gives one row with 0 or 1 whether or not the ID is there, so the caller reads a
    // number and need not count rows.
    return conn.CreateCommand("SELECT EXISTS(SELECT 1 FROM " + name + " WHERE id=? LIMIT 1)");
}

SimpleSQLiteCommand ArchetypeTable::getDeleteCommand(SQLiteConnection& conn) const {
    return conn.CreateCommand("DELETE FROM " + name + " WHERE id=?");
}

SimpleSQLiteCommand ArchetypeTable::GetAllArchetypeIDsCommand(SQLiteConnection* conn,
                                                              const std::vector<ArchetypeID>& except) const {
    if (except.empty()) return Opened(conn).CreateCommand("SELECT id FROM " + name);
    return Opened(conn).CreateCommand("SELECT id FROM " + name + " WHERE id NOT IN " + idList(except));
}

ArchetypeSQLiteCommand ArchetypeTable::select(SQLiteConnection* conn, ArchetypeFactoryPtr factory,
                                              const std::string& where) const {
    // The condition is joined directly to the table name, so it must be empty or begin with a
    // space.
    ArchetypeSQLiteCommand command(Opened(conn), "SELECT " + Join(columnNames(), ", ") + " FROM " + name + where,
                                   std::move(factory));
    // Without the mapping readRow would have no columns to go through and would create archetypes
    // with no attributes.
    command.SetParameterMapping(orderedTableColumns());
    return command;
}

ArchetypeSQLiteCommand ArchetypeTable::GetSelectArchetypeCommand(SQLiteConnection* conn,
                                                                 ArchetypeFactoryPtr factory) const {
    return select(conn, std::move(factory), " WHERE id=?");
}

ArchetypeSQLiteCommand ArchetypeTable::GetSelectAllCommand(SQLiteConnection* conn, ArchetypeFactoryPtr factory) const {
    return select(conn, std::move(factory), "");
}

ArchetypeSQLiteCommand ArchetypeTable::GetArchetypesForIDsCommand(SQLiteConnection* conn, ArchetypeFactoryPtr factory,
                                                                  const std::vector<ArchetypeID>& ids) const {
    return select(conn, std::move(factory), " WHERE id IN " + idList(ids));
}

ArchetypeSQLiteCommand ArchetypeTable::GetArchetypesWithAttributeCommand(SQLiteConnection* conn,
                                                                         ArchetypeFactoryPtr factory, int key) const {
    return select(conn, std::move(factory), " WHERE " + columnOf(key) + " NOTNULL");
}

ArchetypeSQLiteCommand ArchetypeTable::GetMatchingArchetypesCommand(SQLiteConnection* conn, ArchetypeFactoryPtr factory,
                                                                    int key, std::size_t valueCount) const {
    // The number of values bound later must equal valueCount, as each placeholder takes one.
    return select(conn, std::move(factory), " WHERE " + columnOf(key) + " IN " + placeholders(valueCount));
}

ArchetypeSQLiteCommand ArchetypeTable::GetArchetypesWithoutAttributeCommand(SQLiteConnection* conn,
                                                                            ArchetypeFactoryPtr factory, int key,
                                                                            std::size_t valueCount) const {
    return select(conn, std::move(factory),
                  fmt::format(" WHERE {0} ISNULL OR {0} NOT IN {1}", columnOf(key), placeholders(valueCount)));
}

}  // namespace kvr::content
