/*
 * Stores archetypes and their checksums in SQLite, using statements that the archetype table
 * builds. Four statements are prepared by initialize and reached through kept, which throws while
 * they are absent. The lazy queries build their own statement when a walk begins, except for the
 * plain list of IDs, which uses a prepared one. Failed results go to report, and a failed read
 * then comes back empty, null or false.
 */
#include "content/archetypes/archetype_db.h"

#include <fmt/core.h>

#include <algorithm>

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
    // Both checks come before the assignment, so a refused handler leaves the present one in
    // place.
    if (!dynamic_cast<DefaultErrorHandler*>(handler.get())) {
        throw InvalidCastException("The error handler is no DefaultErrorHandler.");
    }
    errorHandler = std::move(handler);
}

void ArchetypeDB::initialize() {
    // The order must match the members of Statements. Two pairs of them share a type, so swapping
    // the two selects, for example, would still compile.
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
    // The address test lets only the archetype table through, so rebuilding the checksum table
    // here cannot set off a further rebuild.
    if (&table == archetypeTable.get()) RebuildTable(checksumTable);
}

void ArchetypeDB::AddArchetypeData(const ArchetypeID& id, const data::IHasAttributes& attributes) {
    // An archetype that cannot be written is logged and goes no further, which lets the loop in
    // SetArchetypeData carry on with the rest.
    try {
        write(id, attributes);
    } catch (...) {
        Log::Error(fmt::format("Caught error trying to save {} to SQLite DB. \n{}", id.ToString(),
                               FullTextOf(std::current_exception())));
    }
}

void ArchetypeDB::write(const ArchetypeID& id, const data::IHasAttributes& attributes) {
    std::vector<int> keys;
    // The ID leads because the insert command puts the id column first; after that, keys and
    // values grow in step. Keys 3 and 7 give the columns id, [3], [7] and the values ID, text for
    // 3, text for 7.
    Texts values{id.ToString()};
    for (const data::ReadOnlyAttribute& attribute : attributes.Attributes()) {
        // A null value gets no column in the insert. If the insert replaces a row, the old value
        // of that attribute does not survive.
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
    // When the error handler closes the database on the way, each archetype after that is logged as not saved, and the
    // commit, or the compaction, throws for want of a connection: the caller must not take the data for stored.
    const bool ownTransaction = BeginTransaction();
    // The table is emptied first, so an archetype that is not in the list is gone afterwards.
    report(archetypeTable->GetClearCommand(conn.get()).ExecuteNonQuery(), "ArchetypeDB.SetArchetypeData");
    // Marked here as well as in write, because an empty list never reaches write.
    markDirty();
    for (const auto& [id, attributes] : archetypes) AddArchetypeData(id, attributes);
    // Only a transaction begun here is ended; one that the caller had open stays the caller's to
    // finish.
    if (ownTransaction) EndTransaction();
    // Inside a transaction of the caller's the library refuses to compact, which does no harm.
    Vacuum();
}

void ArchetypeDB::DeleteArchetypes(const Ids& ids) {
    auto remove = archetypeTable->GetDeleteCommand(conn.get());
    for (const ArchetypeID& id : ids) {
        report(remove.AddArgument(id.ToString()).ExecuteNonQuery(), "ArchetypeDB.DeleteArchetypes");
        // Marking inside the loop records the deletions already done even if a later one throws.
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
    // Without a connection this returns quietly, unlike the reads that go through kept.
    if (!conn) return;
    report(checksumTable.GetClearCommand(conn.get()).ExecuteNonQuery(), "ArchetypeDB.Clear, checksums");
    markDirty();
}

ArchetypeDB::Archetypes ArchetypeDB::query(ArchetypeSQLiteCommand& command, const char* prefix,
                                           const Texts& arguments) {
    Archetypes found;
    command.AddArguments(arguments);
    const Result result = command.ExecuteQuery(found);
    if (IsSuccess(result)) return found;
    report(result, prefix);
    // Rows read before the failure are dropped, so that a partial result is not taken for a whole
    // one.
    return {};
}

ArchetypeDB::AllArchetypes ArchetypeDB::GetAllArchetypes(int capacity) {
    Archetypes found;
    // A negative capacity would turn into a huge unsigned size, so -1 is raised to 0. The number
    // is only a hint, and a longer result still fits.
    found.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
    if (const Result result = kept().selectAllArchetypesCommand.ExecuteQuery(found); !IsSuccess(result)) {
        report(result, "ArchetypeDB.GetAllArchetypes");
        return {};
    }
    OrderedMap<ArchetypeID, ArchetypePtr> byId;
    byId.reserve(found.size());
    for (const ArchetypePtr& archetype : found) byId.Add(archetype->ArchetypeID, archetype);
    return AllArchetypes(std::move(byId));
}

bool ArchetypeDB::DoesArchetypeIDExist(const ArchetypeID& id) {
    int exists = 0;
    const Result result = kept().archetypeExistsCommand.AddArgument(id.ToString()).ExecuteQuery(exists);
    // The query yields 0 or 1, so success alone proves nothing. A failed query counts as absent.
    return report(result, "ArchetypeDB.DoesArchetypeIDExist") && exists > 0;
}

ArchetypePtr ArchetypeDB::TryGetArchetype(const ArchetypeID& id) {
    ArchetypeSQLiteCommand& select = kept().selectArchetypeCommand;
    select.AddArgument(id.ToString());
    ArchetypePtr found;
    // An ID without a row is no failure but leaves found null, so a null result means either
    // absent or failed.
    return report(select.ExecuteSingleQuery(found), "ArchetypeDB.TryGetArchetype") ? found : nullptr;
}

core::Generator<ArchetypePtr> ArchetypeDB::runWhenWalked(ArchetypeDB* db, Query build, const char* prefix,
                                                         Texts arguments) {
    // Called only for its throw: the builder needs an open connection, and the database may have
    // been closed since the walk was set up.
    db->kept();
    Archetypes found;
    {
        ArchetypeSQLiteCommand select = build(*db);
        found = db->query(select, prefix, arguments);
    }
    for (const ArchetypePtr& archetype : found) co_yield archetype;
}

ArchetypeDB::LazyArchetypes ArchetypeDB::lazy(Query build, const char* prefix, Texts arguments) {
    // No query runs here. The arguments are kept for the walk, which uses this database through a
    // plain pointer, so the database must outlive it.
    return LazyArchetypes(&runWhenWalked, this, std::move(build), prefix, std::move(arguments));
}

core::Generator<ArchetypeID> ArchetypeDB::idsWhenWalked(ArchetypeDB* db, Ids except) {
    std::vector<std::optional<std::string>> texts;
    Result result = Result::OK;
    // The prepared statement serves the plain list. Exceptions are written into the SQL text
    // itself, so each such list needs a statement of its own.
    if (except.empty()) {
        result = db->kept().selectAllArchetypeIDsCommand.ExecuteQuery(texts);
    } else {
        db->kept();
        result = db->archetypeTable->GetAllArchetypeIDsCommand(db->conn.get(), except).ExecuteQuery(texts);
    }
    if (!IsSuccess(result)) {
        db->report(result, "ArchetypeDB.GetAllArchetypeIDs");
        co_return;
    }
    for (const std::optional<std::string>& text : texts) {
        // A NULL id throws in the middle of the walk, after the IDs before it have been handed
        // out.
        if (!text) throw ArgumentNullException("id");
        co_yield ArchetypeID(*text);
    }
}

ArchetypeDB::LazyIds ArchetypeDB::GetAllArchetypeIDs(const Ids& except) {
    return LazyIds(&idsWhenWalked, this, except);
}

ArchetypeDB::LazyArchetypes ArchetypeDB::GetArchetypesForIDs(const Ids& ids) {
    return lazy(
        [ids](ArchetypeDB& db) {
            return db.archetypeTable->GetArchetypesForIDsCommand(db.conn.get(), db.factory, ids);
        },
        "ArchetypeDB.GetArchetypesForIDs");
}

ArchetypeDB::LazyArchetypes ArchetypeDB::GetArchetypesWithAttributes(const data::IAttributeDefinition& definition) {
    return lazy(
        [key = definition.Key()](ArchetypeDB& db) {
            return db.archetypeTable->GetArchetypesWithAttributeCommand(db.conn.get(), db.factory, key);
        },
        "ArchetypeDB.GetArchetypesWithAttributes");
}

ArchetypeDB::LazyArchetypes ArchetypeDB::withValueIn(int key, const Texts& values) {
    return lazy(
        [key, count = values.size()](ArchetypeDB& db) {
            return db.archetypeTable->GetMatchingArchetypesCommand(db.conn.get(), db.factory, key, count);
        },
        "ArchetypeDB.GetArchetypesWithMatchingAttribute", values);
}

ArchetypeDB::LazyArchetypes ArchetypeDB::withValueNotIn(int key, const Texts& values) {
    return lazy(
        [key, count = values.size()](ArchetypeDB& db) {
            return db.archetypeTable->GetArchetypesWithoutAttributeCommand(db.conn.get(), db.factory, key, count);
        },
        "ArchetypeDB.GetArchetypesWithoutMatchingAttribute", values);
}

}  // namespace kvr::content
