#include "content/archetypes/archetype_db.h"

#include <fmt/core.h>

#include "engine/base/log.h"

namespace kvr::content {

using namespace engine;
using core::ArchetypeID;

std::shared_ptr<IErrorHandler> ArchetypeDB::ErrorHandler() {
    if (!errorHandler) errorHandler = std::make_shared<DefaultArchetypeErrorHandler>(this);
    return errorHandler;
}

void ArchetypeDB::SetErrorHandler(std::shared_ptr<IErrorHandler> handler) {
    if (!handler) throw InvalidOperationException("Cannot set ErrorHandler to null");
    if (!dynamic_cast<DefaultErrorHandler*>(handler.get())) {
        throw InvalidCastException("The error handler is no DefaultErrorHandler.");
    }
    errorHandler = std::move(handler);
}

void ArchetypeDB::initialize() {
    statements = {archetypeTable->GetSelectArchetypeCommand(conn.get(), factory),
                  archetypeTable->GetExistsCommand(conn.get()),
                  archetypeTable->GetSelectAllCommand(conn.get(), factory),
                  archetypeTable->GetAllArchetypeIDsCommand(conn.get())};
}

ArchetypeDB::Statements& ArchetypeDB::kept() {
    if (!statements) throw InvalidOperationException("Connection not initialized");
    return *statements;
}

void ArchetypeDB::onTableRebuilt(const Table& table) {
    if (&table == archetypeTable.get()) RebuildTable(checksumTable);
}

void ArchetypeDB::AddArchetypeData(const ArchetypeID& id, const data::IHasAttributes& attributes) {
    try {
        write(id, attributes);
    } catch (...) {
        Log::Error(fmt::format("Caught error trying to save {} to SQLite DB. \n{}", id.ToString(),
                               FullTextOf(std::current_exception())));
    }
}

void ArchetypeDB::write(const ArchetypeID& id, const data::IHasAttributes& attributes) {
    std::vector<int> keys;
    Texts values{id.ToString()};
    for (const data::ReadOnlyAttribute& attribute : attributes.Attributes()) {
        if (attribute->Value().IsNull()) continue;
        keys.push_back(attribute->Name());
        values.push_back(archetypeTable->getTableColumnForAttributeKey(attribute->Name())->ValueToSQL(*attribute));
    }
    if (keys.empty()) throw ArgumentException("The archetype has no attribute with a value.");
    auto insert = archetypeTable->GetInsertAttributesCommand(conn.get(), keys);
    report(insert.AddArguments(values).ExecuteNonQuery(), "ArchetypeDB.AddArchetypeData");
    markDirty();
}

void ArchetypeDB::SetArchetypeData(const std::vector<data::Archetype>& archetypes) {
    const bool ownTransaction = BeginTransaction();
    // The error handler may close the database at any of these steps.
    if (conn) report(archetypeTable->GetClearCommand(conn.get()).ExecuteNonQuery(), "ArchetypeDB.SetArchetypeData");
    markDirty();
    for (const auto& [id, attributes] : archetypes) {
        if (conn) AddArchetypeData(id, attributes);
    }
    if (conn && ownTransaction) EndTransaction();
    if (conn && ownTransaction) Vacuum();
}

void ArchetypeDB::DeleteArchetypes(const Ids& ids) {
    auto remove = archetypeTable->GetDeleteCommand(conn.get());
    for (const ArchetypeID& id : ids) {
        if (conn) report(remove.AddArgument(id.ToString()).ExecuteNonQuery(), "ArchetypeDB.DeleteArchetypes");
        markDirty();
    }
}

ArchetypeDB::Checksums ArchetypeDB::GetChecksums() {
    Result dropped = Result::OK;
    return GetChecksums(dropped);
}

ArchetypeDB::Checksums ArchetypeDB::GetChecksums(Result& result) {
    return readPairs(checksumTable, "ArchetypeDB.GetChecksums", result);
}

void ArchetypeDB::SetChecksums(const Pairs& pairs) {
    Result dropped = Result::OK;
    SetChecksums(pairs, dropped);
}

void ArchetypeDB::SetChecksums(const Pairs& pairs, Result& result) {
    result = writePairs(checksumTable, pairs, "ArchetypeDB.SetChecksums");
}

void ArchetypeDB::Clear() {
    if (!conn) return;
    report(checksumTable.GetClearCommand(conn.get()).ExecuteNonQuery(), "ArchetypeDB.Clear, checksums");
    markDirty();
}

ArchetypeDB::Archetypes ArchetypeDB::query(ArchetypeSQLiteCommand& command, const char* prefix,
                                           const Texts& arguments) {
    Archetypes found;
    command.AddArguments(arguments);
    return report(command.ExecuteQuery(found), prefix) ? found : Archetypes();
}

OrderedMap<ArchetypeID, ArchetypePtr> ArchetypeDB::GetAllArchetypes() {
    OrderedMap<ArchetypeID, ArchetypePtr> byId;
    for (const ArchetypePtr& archetype : query(kept().selectAllArchetypesCommand, "ArchetypeDB.GetAllArchetypes")) {
        byId.Add(archetype->ArchetypeID, archetype);
    }
    return byId;
}

bool ArchetypeDB::DoesArchetypeIDExist(const ArchetypeID& id) {
    int exists = 0;
    const Result result = kept().archetypeExistsCommand.AddArgument(id.ToString()).ExecuteQuery(exists);
    return report(result, "ArchetypeDB.DoesArchetypeIDExist") && exists > 0;
}

ArchetypePtr ArchetypeDB::TryGetArchetype(const ArchetypeID& id) {
    ArchetypeSQLiteCommand& select = kept().selectArchetypeCommand;
    select.AddArgument(id.ToString());
    ArchetypePtr found;
    return report(select.ExecuteSingleQuery(found), "ArchetypeDB.TryGetArchetype") ? found : nullptr;
}

ArchetypeDB::Ids ArchetypeDB::GetAllArchetypeIDs(const Ids& except) {
    Texts texts;
    std::optional<SimpleSQLiteCommand> leavingOut;
    if (!except.empty()) leavingOut = archetypeTable->GetAllArchetypeIDsCommand(conn.get(), except);
    const Result result = (leavingOut ? *leavingOut : kept().selectAllArchetypeIDsCommand).ExecuteQuery(texts);
    return report(result, "ArchetypeDB.GetAllArchetypeIDs") ? Ids(texts.begin(), texts.end()) : Ids();
}

ArchetypeDB::Archetypes ArchetypeDB::GetArchetypesForIDs(const Ids& ids) {
    auto select = archetypeTable->GetArchetypesForIDsCommand(conn.get(), factory, ids);
    return query(select, "ArchetypeDB.GetArchetypesForIDs");
}

ArchetypeDB::Archetypes ArchetypeDB::GetArchetypesWithAttributes(const data::IAttributeDefinition& definition) {
    auto select = archetypeTable->GetArchetypesWithAttributeCommand(conn.get(), factory, definition.Key());
    return query(select, "ArchetypeDB.GetArchetypesWithAttributes");
}

ArchetypeDB::Archetypes ArchetypeDB::withValueIn(int key, const Texts& values) {
    auto select = archetypeTable->GetMatchingArchetypesCommand(conn.get(), factory, key, values.size());
    return query(select, "ArchetypeDB.GetArchetypesWithMatchingAttribute", values);
}

ArchetypeDB::Archetypes ArchetypeDB::withValueNotIn(int key, const Texts& values) {
    auto select = archetypeTable->GetArchetypesWithoutAttributeCommand(conn.get(), factory, key, values.size());
    return query(select, "ArchetypeDB.GetArchetypesWithoutMatchingAttribute", values);
}

}  // namespace kvr::content
