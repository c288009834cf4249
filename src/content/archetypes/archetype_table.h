#pragma once

#include "content/archetypes/archetype_component.h"
#include "content/archetypes/table_columns.h"
#include "content/database/table.h"

namespace kvr::content {

using ArchetypeFactoryPtr = std::shared_ptr<IArchetypeFactory>;

/// A statement whose rows are archetypes: the id, and then one column for each attribute. An empty column is left out
/// of its archetype, and so is, with a log entry, a number that cannot be read.
class ArchetypeSQLiteCommand : public SimpleSQLiteCommand {
public:
    ArchetypeSQLiteCommand(SQLiteConnection& conn, const std::string& commandText, ArchetypeFactoryPtr factory)
        : SimpleSQLiteCommand(conn.CreateCommand(commandText), "ArchetypeSQLiteCommand"), factory(std::move(factory)) {}

    /// The columns that follow the id, numbered from 1. A second mapping throws `ArgumentException`, as its numbers are
    /// taken.
    void SetParameterMapping(const TableColumns& columns);
    /// Appends to `archetypes`.
    Result ExecuteQuery(std::vector<ArchetypePtr>& archetypes);
    /// The last row's, or none.
    Result ExecuteSingleQuery(ArchetypePtr& archetype);

private:
    ArchetypePtr readRow(const char* operation) const;

    /// Result column → the column that decodes it.
    engine::OrderedMap<int, std::shared_ptr<const TableColumn>> parameterMapping;
    ArchetypeFactoryPtr factory;
};

/// A row for each archetype: the key "id", and a column for each attribute, named by its key in decimal.
/// A game supplies `Fields` and the columns.
class ArchetypeTable : public Table {
public:
    explicit ArchetypeTable(std::string name) : name(std::move(name)) {}

    int Version() const override { return 1; }
    std::string TableName() const override { return name; }

    virtual TableColumns orderedTableColumns() const = 0;
    /// Throws `KeyNotFoundException` for an attribute that has no column.
    virtual std::shared_ptr<const TableColumn> getTableColumnForAttributeKey(int key) const;

    /// Takes the id, and then a value for each of these attributes.
    SimpleSQLiteCommand GetInsertAttributesCommand(SQLiteConnection* conn, const std::vector<int>& keys) const;
    SimpleSQLiteCommand GetAllArchetypeIDsCommand(SQLiteConnection* conn,
                                                  const std::vector<core::ArchetypeID>& except = {}) const;

    /// Takes the id.
    ArchetypeSQLiteCommand GetSelectArchetypeCommand(SQLiteConnection* conn, ArchetypeFactoryPtr factory) const;
    ArchetypeSQLiteCommand GetSelectAllCommand(SQLiteConnection* conn, ArchetypeFactoryPtr factory) const;
    ArchetypeSQLiteCommand GetArchetypesForIDsCommand(SQLiteConnection* conn, ArchetypeFactoryPtr factory,
                                                      const std::vector<core::ArchetypeID>& ids) const;
    ArchetypeSQLiteCommand GetArchetypesWithAttributeCommand(SQLiteConnection* conn, ArchetypeFactoryPtr factory,
                                                             int key) const;
    /// The rows whose attribute is one of `valueCount` arguments, and all the others.
    ArchetypeSQLiteCommand GetMatchingArchetypesCommand(SQLiteConnection* conn, ArchetypeFactoryPtr factory, int key,
                                                        std::size_t valueCount) const;
    ArchetypeSQLiteCommand GetArchetypesWithoutAttributeCommand(SQLiteConnection* conn, ArchetypeFactoryPtr factory,
                                                                int key, std::size_t valueCount) const;

protected:
    /// "id" and then the attributes' columns, as statements name them.
    virtual std::vector<std::string> columnNames() const;

    SimpleSQLiteCommand getInsertCommand(SQLiteConnection& conn) const override;
    SimpleSQLiteCommand getSelectCommand(SQLiteConnection& conn) const override;
    SimpleSQLiteCommand getExistsCommand(SQLiteConnection& conn) const override;
    SimpleSQLiteCommand getDeleteCommand(SQLiteConnection& conn) const override;

private:
    SimpleSQLiteCommand insertInto(SQLiteConnection& conn, const std::vector<std::string>& columns) const;
    ArchetypeSQLiteCommand select(SQLiteConnection* conn, ArchetypeFactoryPtr factory, const std::string& where) const;

    std::string name;
};

}  // namespace kvr::content
