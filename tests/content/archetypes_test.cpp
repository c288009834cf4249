/*
 * Exercises a store of archetypes kept in an SQLite file, together with the column conversions,
 * statements and bundle query beneath it. The fixture writes three cards through the database;
 * tests then reopen, query, replace or damage that file and read back attributes, the version
 * counter, checksums and the log. Sequence queries run while they are walked, so a test picks the
 * moment of the query by calling IdsOf or ToList. Failures travel through an error handler, which
 * some tests swap to record results or to close the database midway.
 */
#include "content/archetypes/archetype_db.h"
#include "content/bundles/bundle_query.h"
#include "core/collections/list_util.h"
#include "engine/device/application.h"
#include "engine/files/files.h"
#include "support/content/content_test.h"
#include "support/core/thrown.h"

namespace kvr::content {
namespace {

using namespace engine;
using namespace kvr::testing;
using core::ArchetypeID;
using data::AttributeDefinition;
using data::MutableAttributePtr;
using data::SharedList;
using ::testing::ElementsAre;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;

// Gear comes first and so has the value 0, which is what an unknown name in a stored list is read
// as.
BOOST_DEFINE_ENUM_CLASS(Suit, Gear, Coil, Lens)

constexpr data::BoolDefinition Rare{1};
constexpr AttributeDefinition<SharedList<std::string>> Tags{2};
constexpr AttributeDefinition<SharedList<Suit>> Suits{3};
constexpr AttributeDefinition<SharedList<ArchetypeID>> Upgrades{4};
constexpr data::IntDefinition Cost{5};

template <class T>
SharedList<T> listOf(std::vector<T> items) {
    return std::make_shared<std::vector<T>>(std::move(items));
}

// Joins a column kind, which converts values to and from SQL text, with the attribute definition
// that supplies the number and the factory. The definition is a reference template argument, so it
// must be an object with static storage, as the constants above are. Its number is also the
// column's name in the table: Cost, number 5, is stored in "5".
template <class Kind, const auto& definition>
struct Column : Kind {
    int AttributeEnum() const override { return definition.Key(); }
    MutableAttributePtr Factory(typename Kind::Value value) const override { return definition.Factory(value); }
};

struct CostColumn : TableColumnOf<std::optional<int>> {
    std::string SQLType() const override { return "INTEGER"; }
    std::string encode(const Value& cost) const override { return std::to_string(*cost); }
    Value decode(const std::string& text) const override {
        if (const auto cost = core::Strings::TryParseInt(text)) return cost;
        throw FormatException("no number");
    }
};

struct CardTable : ArchetypeTable {
    CardTable() : ArchetypeTable("Cards") {}
    int Version() const override { return version; }
    // The digits are quoted because SQL would otherwise read them as numbers, not column names.
    // Columns 1 to 5 stand in the same order as in orderedTableColumns.
    std::string Fields() const override {
        return R"(id TEXT PRIMARY KEY, "1" TEXT, "2" TEXT, "3" TEXT, "4" TEXT, "5" INTEGER)";
    }
    TableColumns orderedTableColumns() const override {
        return {std::make_shared<Column<BoolTableColumn, Rare>>(),
                std::make_shared<Column<StringListTableColumn, Tags>>(),
                std::make_shared<Column<EnumListTableColumn<Suit>, Suits>>(),
                std::make_shared<Column<IDListTableColumn<ArchetypeID>, Upgrades>>(),
                std::make_shared<Column<CostColumn, Cost>>()};
    }
    int version = 1;
};

struct PlainFactory : IArchetypeFactory {
    ArchetypePtr Create(const ArchetypeID& id, data::MutableAttributes attributes) override {
        return std::make_shared<ArchetypeComponent>(id, std::move(attributes));
    }
};

class Archetypes : public ContentTest {
public:
    Archetypes() {
        // forge has all five attributes, loom a false Rare and a Cost without a value, and kiln
        // just a Cost. The queries below depend on the difference between a false, a valueless and
        // an absent attribute.
        db.Init(config, false);
        db.SetArchetypeData(
            {Card(forge, {Rare.Factory(true), Cost.Factory(3), Tags.Factory(listOf<std::string>({"o'er"})),
                          Suits.Factory(listOf<Suit>({Suit::Lens, Suit::Coil})),
                          Upgrades.Factory(listOf<ArchetypeID>({loom, kiln}))}),
             Card(loom, {Rare.Factory(false), Cost.Factory()}), Card(kiln, {Cost.Factory(5)})});
    }

    static data::Archetype Card(const ArchetypeID& id, const std::vector<MutableAttributePtr>& attributes) {
        return {id, data::MutableAttributes::Adopt(attributes).AsReadOnly()};
    }

    static std::vector<ArchetypeID> IdsOf(const auto& archetypes) {
        std::vector<ArchetypeID> ids;
        for (const auto& archetype : archetypes) ids.push_back(archetype->ArchetypeID);
        return ids;
    }

    const ArchetypeID forge = ArchetypeID::New();
    const ArchetypeID loom = ArchetypeID::New();
    const ArchetypeID kiln = ArchetypeID::New();
    std::shared_ptr<TestDatabaseConfig> config = DatabaseAt("cards.db");
    std::shared_ptr<CardTable> table = std::make_shared<CardTable>();
    // Declared after table, which it is constructed from, because members are initialised in order
    // of declaration.
    ArchetypeDB db{table, std::make_shared<PlainFactory>()};
};

TEST_F(Archetypes, ComeBackWithTheirAttributesAfterARestart) {
    db.Close();
    db.Init(config, false);
    const ArchetypePtr card = db.TryGetArchetype(forge);

    EXPECT_EQ(card->GetAttribute(Rare)->Value(), true);
    EXPECT_EQ(card->GetAttribute(Cost)->Value(), 3);
    EXPECT_THAT(*card->GetAttribute(Tags)->Value(), ElementsAre("o'er"));
    EXPECT_THAT(*card->GetAttribute(Suits)->Value(), ElementsAre(Suit::Lens, Suit::Coil));
    EXPECT_THAT(*card->GetAttribute(Upgrades)->Value(), ElementsAre(loom, kiln));
    EXPECT_EQ(db.GetAllArchetypes(3)[loom]->GetAttribute(Cost)->Value(), std::nullopt);
    EXPECT_FALSE(db.TryGetArchetype(ArchetypeID::New()));
    EXPECT_EQ(card->ToString(), "[kvr.core.archetypes.ArchetypeComponent: " + forge.ToString() + "]");

    const auto clone = std::dynamic_pointer_cast<ArchetypeComponent>(card->Clone());
    // The clone was taken before the clear and still loses its Cost of 3: the two share their
    // attribute state, so a clone is no snapshot.
    card->Clear();
    EXPECT_EQ(clone->GetAttribute(Cost)->Value(), std::nullopt);
}

TEST_F(Archetypes, AreFoundByIdAndByAttribute) {
    EXPECT_THAT(db.GetAllArchetypeIDs({loom}).ToList(), UnorderedElementsAre(forge, kiln));
    EXPECT_THAT(IdsOf(db.GetArchetypesForIDs({loom, kiln})), UnorderedElementsAre(loom, kiln));
    EXPECT_THAT(IdsOf(db.GetArchetypesForIDs({})), ElementsAre());
    // A false Rare counts as having the attribute; kiln, whose column is NULL, is not found.
    EXPECT_THAT(IdsOf(db.GetArchetypesWithAttributes(Rare)), UnorderedElementsAre(forge, loom));
    // One matching value in the list is enough. The second value must stay text: read as SQL, its
    // OR 1 would let in the other cards.
    EXPECT_THAT(IdsOf(db.GetArchetypesWithMatchingAttribute(Tags, {"o'er", "x') OR 1 --"})), ElementsAre(forge));
    EXPECT_THAT(IdsOf(db.GetArchetypesWithMatchingAttribute(Rare, {false})), ElementsAre(loom));
    // forge costs 3 and drops out. loom has no cost, and a plain NOT IN would miss it because SQL
    // treats a comparison with NULL as unknown, yet it must be found here.
    EXPECT_THAT(IdsOf(db.GetArchetypesWithoutMatchingAttribute(Cost, {3, 4})), UnorderedElementsAre(loom, kiln));
    EXPECT_THROW(db.GetArchetypesWithAttributes(data::IntDefinition(99)).ToList(), SQLiteException);

    const auto version = db.Version();
    db.DeleteArchetypes({forge});
    EXPECT_FALSE(db.DoesArchetypeIDExist(forge));
    EXPECT_TRUE(db.DoesArchetypeIDExist(loom));
    EXPECT_EQ(db.Version(), version + 1);
}

TEST_F(Archetypes, ASequenceQueryRunsOnlyWhenItIsWalkedAndAgainAtEachWalk) {
    const auto found = db.GetArchetypesForIDs({loom});
    const auto ids = db.GetAllArchetypeIDs({forge});
    const auto all = db.GetAllArchetypeIDs();
    const auto costly = db.GetArchetypesWithoutMatchingAttribute(Cost, {3});
    // The statement of an unknown column is not even built before the walk.
    const auto unknown = db.GetArchetypesWithAttributes(data::IntDefinition(99));
    db.DeleteArchetypes({loom});
    EXPECT_THAT(IdsOf(found), ElementsAre());
    EXPECT_THAT(ids.ToList(), ElementsAre(kiln));
    EXPECT_THAT(all.ToList(), UnorderedElementsAre(forge, kiln));
    EXPECT_THAT(IdsOf(costly), ElementsAre(kiln));

    // This replaces the whole table, so the sequences made above now find loom alone, without
    // being made again.
    db.SetArchetypeData({Card(loom, {Cost.Factory(1)})});
    EXPECT_THAT(IdsOf(found), ElementsAre(loom));
    EXPECT_THAT(ids.ToList(), ElementsAre(loom));
    EXPECT_THAT(IdsOf(costly), ElementsAre(loom));
    EXPECT_THROW(unknown.ToList(), SQLiteException);
    EXPECT_TRUE(db.GetAllArchetypes(0).ContainsKey(loom));

    // A walk left half-way holds no statement, so the file can be closed and opened again under it.
    auto abandoned = all.begin();
    db.Close();
    db.Init(config, false);
    EXPECT_EQ(*abandoned, loom);
}

TEST_F(Archetypes, OneThatCannotBeWrittenOrReadDoesNotStopTheOthers) {
    // forge brings nothing but a valueless Cost, and loom an attribute 99 that has no column; each
    // fails with its own log line while kiln is saved. In the fixture a valueless Cost is accepted
    // beside a Rare.
    db.SetArchetypeData({Card(forge, {Cost.Factory()}), Card(loom, {data::IntDefinition(99).Factory(1)}),
                         Card(kiln, {Rare.Factory(true)})});
    EXPECT_EQ(Logged::Take("Caught error trying to save"), 2);
    EXPECT_THAT(db.GetAllArchetypeIDs().ToList(), ElementsAre(kiln));

    // A flag is stored with a capital, as "False", so 'true' reads as no value. The empty item of
    // 'a,,b' is kept, and Unknown falls back to Gear. SQLite lets an INTEGER column hold text that
    // is no number, so 'many' is stored and first fails in CostColumn's decode.
    db.GetCommand(R"(UPDATE Cards SET "1"='true', "2"='a,,b', "3"='Coil,Unknown', "5"='many')").ExecuteNonQuery();
    const ArchetypePtr card = db.TryGetArchetype(kiln);
    EXPECT_EQ(card->GetAttribute(Rare)->Value(), std::nullopt);
    EXPECT_THAT(*card->GetAttribute(Tags)->Value(), ElementsAre("a", "", "b"));
    EXPECT_THAT(*card->GetAttribute(Suits)->Value(), ElementsAre(Suit::Coil, Suit::Gear));
    EXPECT_EQ(Logged::Take("Couldn't convert many to INTEGER for param 5"), 1);
    EXPECT_EQ(Logged::Take("no number"), 1);
}

TEST_F(Archetypes, ReplacingTheDataCompactsTheFileAndLeavesTheCallersTransactionOpen) {
    std::vector<data::Archetype> many;
    // The tags come to 200 * 300 = 60,000 characters and fill many pages. Replacing them with one
    // card would leave pages on the free list; the count of 0 shows that the file was compacted.
    for (int card = 0; card < 200; ++card) {
        many.push_back(Card(ArchetypeID::New(), {Tags.Factory(listOf<std::string>({std::string(300, 'x')}))}));
    }
    db.SetArchetypeData(many);
    db.SetArchetypeData({Card(loom, {Cost.Factory(1)})});
    EXPECT_EQ(db.GetPragma("freelist_count"), "0");

    ASSERT_TRUE(db.BeginTransaction());
    // SQLite refuses VACUUM inside a transaction, so the replacement succeeds but logs that the
    // compaction failed. The second BeginTransaction returns false because the caller's
    // transaction is still open, and the caller has to end it.
    db.SetArchetypeData(many);
    EXPECT_EQ(Logged::Take("cannot VACUUM from within a transaction"), 1);
    EXPECT_FALSE(db.BeginTransaction());
    db.EndTransaction();
    EXPECT_EQ(db.GetAllArchetypes(0).size(), many.size());
}

TEST_F(Archetypes, ANewTableVersionForgetsTheChecksumsToo) {
    db.SetChecksums({{"base", "abc"}});
    EXPECT_EQ(db.GetChecksums().at("base"), "abc");
    db.Close();
    // The database shares this table object, so at the next Init it meets version 2 over a file
    // written under version 1 and starts empty.
    table->version = 2;
    db.Init(config, false);

    EXPECT_TRUE(db.GetChecksums().empty());
    EXPECT_TRUE(core::ListUtil::IsEmpty(db.GetAllArchetypeIDs()));
}

TEST_F(Archetypes, ClearForgetsTheChecksumsButNotTheArchetypesAndMovesTheVersion) {
    ArchetypeDB unopened{table, std::make_shared<PlainFactory>()};
    unopened.Clear();
    EXPECT_EQ(unopened.Version(), 1U);

    db.SetChecksums({{"base", "abc"}});
    const std::uint64_t before = db.Version();
    EXPECT_EQ(db.Version(), before);
    db.Clear();
    EXPECT_EQ(db.Version(), before + 1);
    EXPECT_TRUE(db.GetChecksums().empty());
    EXPECT_THAT(db.GetAllArchetypeIDs().ToList(), SizeIs(3));
}

TEST_F(Archetypes, TheErrorHandlerIsADefaultOneAndEachResultHasItsOutcome) {
    // Implements the interface directly, so setting it fails the cast to
    // DefaultArchetypeErrorHandler. A refused handler does not replace the current one, which is
    // still a default one afterwards.
    struct Bare : IErrorHandler {
        bool HandleError(SQLite3::Result, const std::string&) override { return true; }
        void HandleCorrupt() override {}
    };
    EXPECT_THAT([&] { db.SetErrorHandler(nullptr); },
                Fails<InvalidOperationException>("Cannot set ErrorHandler to null"));
    EXPECT_THROW(db.SetErrorHandler(std::make_shared<Bare>()), InvalidCastException);
    const auto handler = std::dynamic_pointer_cast<DefaultArchetypeErrorHandler>(db.ErrorHandler());
    ASSERT_TRUE(handler);

    using enum SQLite3::Result;
    // Results with a code of their own get 2700000 plus SQLite's number, so Corrupt, 11, gives
    // 2700011. The last four share 2700001, the code of Error, although Busy is 5 in SQLite. OK
    // and Done are no errors and give 0.
    const std::pair<SQLite3::Result, int> outcomes[] = {{OK, 0},
                                                        {Done, 0},
                                                        {Internal, 2700002},
                                                        {Locked, 2700006},
                                                        {NoMem, 2700007},
                                                        {ReadOnly, 2700008},
                                                        {Interrupt, 2700009},
                                                        {IOError, 2700010},
                                                        {Corrupt, 2700011},
                                                        {TooBig, 2700018},
                                                        {Error, 2700001},
                                                        {Busy, 2700001},
                                                        {Constraint, 2700001},
                                                        {Row, 2700001}};
    for (const auto& [result, code] : outcomes) EXPECT_EQ(handler->GetErrorInfo(result).Code, code) << ToString(result);
}

TEST_F(Archetypes, CorruptionAsksToQuitAndTheReplacementThenFailsForWantOfTheDatabase) {
    db.Close();
    std::string bytes = Files::ReadAll(config->path);
    // Integer division rounds the offset of the tag down to the start of its 4096-byte block: an
    // offset of 9000 gives 2 * 4096 = 8192. The whole block is overwritten, which spoils the page
    // holding that row. The database is closed first so that the file is not in use.
    folder.Write(config->path, bytes.replace(bytes.find("o'er") / 4096 * 4096, 4096, 4096, '\xAB'));
    db.Init(config, false);
    // Init still succeeds; the damage is met while replacing. The connection is then gone, so both
    // saves fail and are logged, and the final exception names the missing connection, not the
    // corruption.
    EXPECT_THAT([&] { db.SetArchetypeData({Card(forge, {Cost.Factory(1)}), Card(loom, {Cost.Factory(2)})}); },
                Fails<InvalidOperationException>("Connection not initialized"));

    EXPECT_EQ(Logged::Take("DB ArchetypeDB corrupt, forcing restart"), 1);
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(Logged::Take("Caught error trying to save " + forge.ToString()), 1);
    EXPECT_EQ(Logged::Take("Caught error trying to save " + loom.ToString()), 1);
    Logged::Take("Cannot reset");
}

/// Hears every result, and closes the database at the first result of the operation named.
struct ClosingHandler : DefaultArchetypeErrorHandler {
    ClosingHandler(ArchetypeDB& db, std::string closeAt)
        : DefaultArchetypeErrorHandler(&db), closeAt(std::move(closeAt)) {}

    bool HandleError(SQLite3::Result result, const std::string& prefix) override {
        heard.push_back(prefix + " " + SQLite3::ToString(result));
        // The result is recorded before the database closes, and the default handling then runs on
        // the closed database. The operation that reported the result has to cope with its
        // connection vanishing inside this call.
        if (prefix == closeAt) db->Close();
        return DefaultArchetypeErrorHandler::HandleError(result, prefix);
    }

    std::string closeAt;
    std::vector<std::string> heard;
};

TEST_F(Archetypes, AReplacementThatLosesTheDatabaseOnTheWayLogsEachArchetypeLeftAndThrows) {
    struct Case {
        std::string closeAt;
        bool inCallersTransaction;
        std::string error;
        int unsaved;
    };
    // Closing at a result of the replacement itself leaves both saves to fail, each logged once.
    // Closing at the start of the transaction ends the replacement before any save, hence 0.
    // Inside the caller's transaction the final exception has a different message.
    for (const auto& [closeAt, inCallersTransaction, error, unsaved] :
         {Case{"ArchetypeDB.SetArchetypeData", false, "Connection not initialized", 1},
          Case{"ArchetypeDB.SetArchetypeData", true, "DB not initialized", 1},
          Case{"CoreDB.BeginTransaction", false, "Connection not initialized", 0}}) {
        SCOPED_TRACE(closeAt + (inCallersTransaction ? " in the caller's transaction" : ""));
        if (inCallersTransaction) ASSERT_TRUE(db.BeginTransaction());
        db.SetErrorHandler(std::make_shared<ClosingHandler>(db, closeAt));
        EXPECT_THAT([&] { db.SetArchetypeData({Card(forge, {Cost.Factory(1)}), Card(loom, {Cost.Factory(2)})}); },
                    Fails<InvalidOperationException>(error));
        EXPECT_EQ(Logged::Take("Caught error trying to save " + forge.ToString() +
                               " to SQLite DB. \nInvalidOperationException: Connection not initialized"),
                  unsaved);
        EXPECT_EQ(Logged::Take("Caught error trying to save " + loom.ToString()), unsaved);
        // The default handler goes back first, so that opening the file and beginning the next
        // case's transaction cannot trigger another close.
        db.SetErrorHandler(std::make_shared<DefaultArchetypeErrorHandler>(&db));
        db.Init(config, false);
    }
}

TEST_F(Archetypes, EveryDeletionIsRunAndHeardThoughTheDatabaseClosesOnTheWay) {
    const auto handler = std::make_shared<ClosingHandler>(db, "ArchetypeDB.DeleteArchetypes");
    db.SetErrorHandler(handler);
    // Each id yields its own result. The handler closes the database at the first, yet the second
    // deletion still reports Done, and the reopened file has lost both cards.
    db.DeleteArchetypes({forge, loom});
    EXPECT_THAT(handler->heard, ElementsAre("ArchetypeDB.DeleteArchetypes Done", "ArchetypeDB.DeleteArchetypes Done"));

    db.Init(config, false);
    EXPECT_THAT(db.GetAllArchetypeIDs().ToList(), ElementsAre(kiln));
}

TEST_F(Archetypes, OnlyAQueryThatFailsIsHandedToTheErrorHandler) {
    const auto handler = std::make_shared<ClosingHandler>(db, "");
    db.SetErrorHandler(handler);
    // The argument 0 is no limit: all three cards come back.
    EXPECT_EQ(db.GetAllArchetypes(0).size(), 3);
    EXPECT_THAT(db.GetAllArchetypeIDs().ToList(), SizeIs(3));
    EXPECT_THAT(db.GetAllArchetypeIDs({loom}).ToList(), SizeIs(2));
    EXPECT_THAT(IdsOf(db.GetArchetypesForIDs({loom})), ElementsAre(loom));
    EXPECT_THAT(IdsOf(db.GetArchetypesWithAttributes(Rare)), SizeIs(2));
    EXPECT_THAT(IdsOf(db.GetArchetypesWithMatchingAttribute(Cost, {5})), ElementsAre(kiln));
    EXPECT_THAT(handler->heard, ElementsAre());
    // Reads by id hand on every result.
    db.TryGetArchetype(loom);
    db.DoesArchetypeIDExist(loom);
    EXPECT_THAT(handler->heard,
                ElementsAre("ArchetypeDB.TryGetArchetype Done", "ArchetypeDB.DoesArchetypeIDExist Done"));

    handler->heard.clear();
    // A view of the same name takes the table's place. abs of the smallest 64-bit integer has no
    // 64-bit result, so the statements prepare normally and fail with an integer overflow when
    // they run.
    db.GetCommand("DROP TABLE Cards").ExecuteNonQuery();
    // Each row fails as it is stepped to.
    db.GetCommand(R"(CREATE VIEW Cards (id, "1", "2", "3", "4", "5") AS )"
                  "VALUES (abs(-9223372036854775808), NULL, NULL, NULL, NULL, NULL)")
        .ExecuteNonQuery();
    // A failed query gives an empty result here instead of an exception, and its error goes to the
    // handler.
    EXPECT_TRUE(db.GetAllArchetypes(0).empty());
    EXPECT_THAT(db.GetAllArchetypeIDs().ToList(), ElementsAre());
    EXPECT_THAT(IdsOf(db.GetArchetypesForIDs({loom})), ElementsAre());
    EXPECT_THAT(handler->heard,
                ElementsAre("ArchetypeDB.GetAllArchetypes Error", "ArchetypeDB.GetAllArchetypeIDs Error",
                            "ArchetypeDB.GetArchetypesForIDs Error"));
    EXPECT_EQ(Logged::Take("Unhandled SQLite3 error 1 (integer overflow)"), 3);
    Logged::Take("Cannot reset");
}

TEST(ArchetypeColumns, StoreAFlagOnlyWhenItIsThere) {
    const Column<BoolTableColumn, Rare> rare;
    EXPECT_EQ(rare.ValueToSQL(*Rare.Factory(false)), "False");
    // A flag without a value has no SQL text, so a caller must leave it out before asking for one.
    EXPECT_THROW(rare.ValueToSQL(*Rare.Factory()), InvalidOperationException);
}

using ArchetypeStatements = ContentTest;

TEST_F(ArchetypeStatements, NameThemselvesInTheirFailuresAndMissNoColumnOfAnUnknownType) {
    // Has a type the statement does not know how to read; the column is logged and the row is
    // still kept.
    struct BlobColumn : Column<StringListTableColumn, Tags> {
        std::string SQLType() const override { return "BLOB"; }
    };
    struct OddTable : ArchetypeTable {
        OddTable() : ArchetypeTable("Odd") {}
        std::string Fields() const override { return ""; }
        TableColumns orderedTableColumns() const override { return {std::make_shared<BlobColumn>()}; }
    };
    SQLiteConnection conn(SQLiteConnection::InMemory);
    const std::string id = "'" + ArchetypeID::New().ToString() + "'";
    // The second row fails as it is stepped to.
    conn.CreateCommand(R"(CREATE VIEW Odd (id, "2") AS VALUES ()" + id + ", NULL), (" + id +
                       ", abs(-9223372036854775808))")
        .ExecuteNonQuery();
    auto select = OddTable().GetSelectAllCommand(&conn, std::make_shared<PlainFactory>());

    std::vector<ArchetypePtr> found;
    // The first row was read before the second failed, and it stays in found although the result
    // is Error. The BLOB message comes once because one row was read, and it comes even though the
    // value is NULL.
    EXPECT_EQ(select.ExecuteQuery(found), SQLite3::Result::Error);
    EXPECT_EQ(found.size(), 1);
    EXPECT_EQ(Logged::Take("Unhandled SQL type BLOB in ExecuteQuery"), 1);
    EXPECT_EQ(Logged::Take("Cannot reset ArchetypeSQLiteCommand, returned status Error (integer overflow)"), 1);
    ArchetypePtr last;
    select.ExecuteSingleQuery(last);
    EXPECT_EQ(Logged::Take("Unhandled SQL type BLOB in ExecuteSingleQuery"), 1);
    Logged::Take("Cannot reset");
    // The numbers of the columns are taken.
    EXPECT_THAT([&] { select.SetParameterMapping(OddTable().orderedTableColumns()); },
                Fails<ArgumentException>("An item with the same key has already been added."));

    select.Dispose();
    EXPECT_THAT([&] { select.ExecuteQuery(found); }, Fails<ObjectDisposedException>("ArchetypeSQLiteCommand"));
}

using BundleQuery = ContentTest;

TEST_F(BundleQuery, StepsItsRowsAsTheyAreWalkedIntoOneRecordAndLeavesTheStatementWhereTheWalkStopped) {
    using ::testing::FieldsAre;
    SQLiteConnection conn(SQLiteConnection::InMemory);
    conn.CreateCommand("CREATE TABLE bundles (locale TEXT, version INT, alt INT, iv TEXT, name TEXT)")
        .ExecuteNonQuery();
    const auto insert = [&](const std::string& row) {
        conn.CreateCommand("INSERT INTO bundles VALUES (" + row + ")").ExecuteNonQuery();
    };
    insert("'en_US', 1, 2, 'iv', 'cards'");
    BundleSQLiteCommand query(conn, "SELECT * FROM bundles");
    BundleRows rows = query.ExecuteBundleQuery();
    // No row has been stepped to yet, so one inserted after ExecuteBundleQuery is still part of
    // the walk.
    insert("'fr_FR', 3, -1, NULL, 'maps'");

    // Addresses and copies are gathered side by side: the walk refills one record, so the next
    // step overwrites what a reference shows, and a row must be copied to be kept.
    std::vector<const DatabaseBundleInfo*> records;
    std::vector<DatabaseBundleInfo> copies;
    for (const DatabaseBundleInfo& row : rows) {
        records.push_back(&row);
        copies.push_back(row);
    }
    EXPECT_THAT(copies, ElementsAre(FieldsAre("en_US", 1, 2, "iv", "cards"), FieldsAre("fr_FR", 3, -1, "", "maps")));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0], records[1]);
    // A BundleRows can be walked once; another walk needs a new one from the query.
    EXPECT_THROW(rows.begin(), NotSupportedException);

    SQLite3::Result status = SQLite3::Result::OK;
    query.Reset(status);
    {
        // Dropping the rows after one step does not reset the statement, so the next BundleRows
        // goes on with the second row.
        BundleRows abandoned = query.ExecuteBundleQuery();
        EXPECT_EQ(abandoned.begin()->locale, "en_US");
    }
    BundleRows rest = query.ExecuteBundleQuery();
    auto next = rest.begin();
    EXPECT_EQ(next->locale, "fr_FR");
    EXPECT_TRUE(++next == rest.end());
    query.Dispose();
    EXPECT_THROW(query.ExecuteBundleQuery().begin(), ObjectDisposedException);
}

}  // namespace
}  // namespace kvr::content
