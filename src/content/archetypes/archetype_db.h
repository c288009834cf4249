#pragma once

#include "content/archetypes/archetype_table.h"
#include "content/archetypes/archetypes_repository.h"
#include "content/database/core_db.h"
#include "core/models/versioned_model.h"

#include <functional>

namespace kvr::content {

class DefaultArchetypeErrorHandler : public DefaultErrorHandler {
public:
    using DefaultErrorHandler::DefaultErrorHandler;

    core::ErrorInfo GetErrorInfo(SQLite3::Result result) const { return ErrorInfoOf(result); }
};

/// Keeps a game's archetypes between starts. A new version of the game's table drops them, and the checksums with them,
/// so that they are fetched again. Its own version moves when the archetypes change, and on `Clear`.
class ArchetypeDB : public CoreDB, public ISqlArchetypesRepository, public core::VersionedModel {
public:
    ArchetypeDB(std::shared_ptr<const ArchetypeTable> archetypeTable, ArchetypeFactoryPtr factory)
        : archetypeTable(std::move(archetypeTable)), factory(std::move(factory)) {}

    std::shared_ptr<IErrorHandler> ErrorHandler() override;
    /// Throws for an absent handler, and for one that is no `DefaultErrorHandler`.
    void SetErrorHandler(std::shared_ptr<IErrorHandler> handler) override;

    void AddArchetypeData(const core::ArchetypeID& id, const data::IHasAttributes& attributes) override;
    /// Throws `InvalidOperationException` when the error handler closes the database on the way.
    void SetArchetypeData(const std::vector<data::Archetype>& archetypes) override;
    void DeleteArchetypes(const Ids& ids) override;

    Checksums GetChecksums() override;
    Checksums GetChecksums(Result& result);
    /// Stops at its first failure, and what came before that stays.
    void SetChecksums(const Pairs& pairs) override;
    void SetChecksums(const Pairs& pairs, Result& result);
    /// Forgets the checksums; the archetypes stay.
    void Clear();

    AllArchetypes GetAllArchetypes(int capacity) override;
    bool DoesArchetypeIDExist(const core::ArchetypeID& id) override;
    ArchetypePtr TryGetArchetype(const core::ArchetypeID& id) override;
    LazyIds GetAllArchetypeIDs(const Ids& except = {}) override;
    LazyArchetypes GetArchetypesForIDs(const Ids& ids) override;
    LazyArchetypes GetArchetypesWithAttributes(const data::IAttributeDefinition& definition) override;

protected:
    std::vector<const Table*> InitialTables() const override { return {&checksumTable, archetypeTable.get()}; }
    void initialize() override;
    void dispose() override { statements.reset(); }
    void onTableRebuilt(const Table& table) override;
    LazyArchetypes withValueIn(int key, const Texts& values) override;
    LazyArchetypes withValueNotIn(int key, const Texts& values) override;

private:
    /// Prepared once for each opening.
    struct Statements {
        ArchetypeSQLiteCommand selectArchetypeCommand;
        SimpleSQLiteCommand archetypeExistsCommand;
        ArchetypeSQLiteCommand selectAllArchetypesCommand;
        SimpleSQLiteCommand selectAllArchetypeIDsCommand;
    };

    /// Builds a statement of its own for one run, on an open database.
    using Query = std::function<ArchetypeSQLiteCommand(ArchetypeDB& db)>;

    Statements& kept();
    Archetypes query(ArchetypeSQLiteCommand& command, const char* prefix, const Texts& arguments = {});
    /// The statement is built at the first step of a walk, run to its end and disposed before the first archetype
    /// comes, so that an abandoned walk holds no statement.
    static core::Generator<ArchetypePtr> runWhenWalked(ArchetypeDB* db, Query build, const char* prefix,
                                                       Texts arguments);
    static core::Generator<core::ArchetypeID> idsWhenWalked(ArchetypeDB* db, Ids except);
    LazyArchetypes lazy(Query build, const char* prefix, Texts arguments = {});
    void write(const core::ArchetypeID& id, const data::IHasAttributes& attributes);

    StringPairTable checksumTable{"Checksums"};
    std::shared_ptr<const ArchetypeTable> archetypeTable;
    ArchetypeFactoryPtr factory;
    std::shared_ptr<IErrorHandler> errorHandler;
    std::optional<Statements> statements;
};

}  // namespace kvr::content
