/*
 * Drives a collection through server messages in a test session and checks the counts per card,
 * the version its source reports and what is logged and sent when a count would fall below zero.
 * The fixture joins the collection to its source, and load() connects, requests and receives the
 * first count list, on which later notices build. Counts are compared as pairs, tradable copies
 * first. Sent() hands over what was sent since it was last asked, so tests call it at the points
 * where they want a fresh start.
 */
#include "net/collection/hesk_collection_source.h"
#include "support/logged.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CardCollection : public SessionTest {
protected:
    // The member initialisers below have run by now, so both objects exist when they are joined.
    CardCollection() { collection->SetSource(source); }

    // Needs a closed session. Leaves card 1 at two tradable and one nontradable copy, and takes
    // the request out of Sent().
    void load() {
        Connect();
        collection->Request();
        // Comes before the count list and so is not counted: card 2 still reads zero afterwards.
        Receive("ItemsAddedToCollection", R"({"items":[{"archetypeID":#2}]})");
        Receive("CollectionCountFound", R"({"collectionCountList":[{"archetypeID":#1,"tradable":2,"nontradable":1}]})");
        EXPECT_THAT(Sent(), ElementsAre(Envelope("GetCollectionCount", "null")));
    }

    // A card without an entry in the counts reads as (0, 0).
    std::pair<int, int> countOf(int number) const {
        const core::ArchetypeID card(GuidText(number));
        return {collection->GetTradeableCount(card), collection->GetNontradableCount(card)};
    }

    std::shared_ptr<HeskCollectionSource> source = std::make_shared<HeskCollectionSource>(provider);
    engine::Ref<Collection> collection = Add<Collection>();
};

TEST_F(CardCollection, ARequestWithoutASessionDoesNotSilenceTheNextOnes) {
    // The failed call must not be remembered as a request, or load() would find nothing sent.
    EXPECT_THROW(collection->Request(), engine::InvalidOperationException);
    load();
    Disconnect();
    EXPECT_TRUE(collection->CardCounts().empty());
    load();
    // Raises only the tradable side: (2, 1) becomes (3, 1).
    Receive("ItemsAddedToCollection", R"({"items":[{"archetypeID":#1,"isTradable":true}]})");
    EXPECT_EQ(countOf(1), std::pair(3, 1));
    EXPECT_EQ(countOf(2), std::pair(0, 0));
}

TEST_F(CardCollection, OpenedProductsAreUsedUpUnlessTheServerSaysOtherwise) {
    load();
    // Lacks its opening brace, so that each message can put its own beginning in front.
    const std::string opened = R"("products":[{"archetypeID":#1}],"items":[{"archetypeID":#2}]})";
    // With the decrement turned off, card 1 keeps its (2, 1) while card 2 still gains its item.
    Receive("ProductsOpened", R"({"additionalData":{"DecrementItemCount":false},)" + opened);
    EXPECT_EQ(countOf(1), std::pair(2, 1));
    // Without the flag one copy of card 1 is used up, and it is the nontradable one: (2, 1)
    // becomes (2, 0). Card 2 has now gained one item from each message, both nontradable because
    // isTradable is absent.
    Receive("ProductsOpened", "{" + opened);
    EXPECT_EQ(countOf(1), std::pair(2, 0));
    EXPECT_EQ(countOf(2), std::pair(0, 2));
}

TEST_F(CardCollection, ACountStopsAtZeroAndTheServerIsTold) {
    load();
    // Tradable would be 2 - 5 = -3 and is held at zero; nontradable is 1 - 1 = 0. With both at
    // zero the card leaves the map, while the log and the message to the server carry the -3.
    Receive("ItemsRemovedFromCollectionById", R"({"archCounts":[{"archetypeID":#1,"tradable":5,"nontradable":1}]})");
    EXPECT_TRUE(collection->CardCounts().empty());
    EXPECT_EQ(Logged::Take("Collection negative: " + GuidText(1) + ", Count.Tradable = -3"), 1);
    EXPECT_THAT(Sent(), ElementsAre(HasSubstr(WithGuids(R"({"ArchetypeID":#1,"IsTradable":"True","Value":"-3"})"))));
}

TEST_F(CardCollection, EachNoticeAfterTheCountsMovesTheVersionAndNothingBeforeThem) {
    // Until the counts have come, the same empty counts answer every read.
    const CardCountMap& empty = collection->CardCounts();
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(source->Version(), 1U);
    load();
    // One step for the count list alone, from 1 to 2.
    EXPECT_EQ(source->Version(), 2U) << "the notice before the counts moved nothing";

    const std::string opened = R"("products":[{"archetypeID":#1}],"items":[{"archetypeID":#2}]})";
    // The last column is how far the version moves. A notice without items still moves it by one.
    // Opening products moves it by two, once for the products used up and once for the items
    // gained, or by one if nothing is used up. A second count list in the same session moves
    // nothing.
    const struct {
        std::string name, value;
        std::uint64_t steps;
    } cases[] = {
        {"ItemsAddedToCollection", R"({"items":[{"archetypeID":#1}]})", 1},
        {"ItemsAddedToCollection", "{}", 1},
        {"ItemsRemovedFromCollection", R"({"items":[{"archetypeID":#1}]})", 1},
        {"ItemsRemovedFromCollectionById", R"({"archCounts":[{"archetypeID":#1,"tradable":1,"nontradable":0}]})", 1},
        {"ProductsOpened", "{" + opened, 2},
        {"ProductsOpened", R"({"additionalData":{"DecrementItemCount":false},)" + opened, 1},
        {"CollectionCountFound", R"({"collectionCountList":[]})", 0},
    };
    for (const auto& [name, value, steps] : cases) {
        SCOPED_TRACE(name + " " + value);
        // The cases share one session and the version runs on, so the difference is compared.
        const std::uint64_t before = source->Version();
        Receive(name, value);
        EXPECT_EQ(source->Version(), before + steps);
    }
    const std::uint64_t connected = source->Version();
    Disconnect();
    // Losing the session empties the counts but leaves the version where it was.
    EXPECT_EQ(source->Version(), connected);
    // Compares addresses: after the session the very object from before the counts is handed out
    // again, on repeated reads too.
    EXPECT_EQ(&collection->CardCounts(), &empty);
    EXPECT_EQ(&collection->CardCounts(), &empty);
}

TEST_F(CardCollection, ACountListTakesNegativeNumbersAsZeroAndCountsStopAtTheLargest32BitNumber) {
    Connect();
    collection->Request();
    // Drops the request, so that the next look at Sent() finds the two reports alone.
    Sent();
    Receive("CollectionCountFound", R"({"collectionCountList":[{"archetypeID":#1,"tradable":-2,"nontradable":3},
        {"archetypeID":#2,"tradable":2147483647,"nontradable":-1}]})");
    EXPECT_EQ(countOf(1), std::pair(0, 3));
    EXPECT_EQ(countOf(2), std::pair(2147483647, 0));
    EXPECT_EQ(Logged::Take("Collection negative: " + GuidText(1) + ", Count.Tradable = -2"), 1);
    EXPECT_EQ(Logged::Take("Collection negative: " + GuidText(2) + ", Count.Nontradable = -1"), 1);
    EXPECT_THAT(Sent(), ElementsAre(HasSubstr(WithGuids(R"({"ArchetypeID":#1,"IsTradable":"True","Value":"-2"})")),
                                    HasSubstr(WithGuids(R"({"ArchetypeID":#2,"IsTradable":"False","Value":"-1"})"))));

    // Card 2 already has 2147483647 tradable copies, so one more leaves it there.
    Receive("ItemsAddedToCollection", R"({"items":[{"archetypeID":#2,"isTradable":true}]})");
    // Removing a negative number adds: 3 + 2147483648 would pass the 32-bit limit, so the count
    // stops at 2147483647. The number removed has no positive counterpart in 32 bits, so the sum
    // needs a wider type.
    Receive("ItemsRemovedFromCollectionById",
            R"({"archCounts":[{"archetypeID":#1,"tradable":0,"nontradable":-2147483648}]})");
    EXPECT_EQ(countOf(2), std::pair(2147483647, 0));
    EXPECT_EQ(countOf(1), std::pair(0, 2147483647));
    // Stopping at the upper limit is not reported, unlike stopping at zero.
    EXPECT_THAT(Sent(), ::testing::IsEmpty());

    // Both counts at their largest still add up.
    Receive("ItemsAddedToCollection", R"({"items":[{"archetypeID":#1,"isTradable":true}]})");
    // 1 + 2147483647, one more than a signed 32-bit total could hold.
    EXPECT_EQ(collection->GetTotalCount(core::ArchetypeID(GuidText(1))), 2147483648);
    // A second list in the same session would be ignored, so new counts need a new session.
    Disconnect();
    Connect();
    collection->Request();
    Receive("CollectionCountFound",
            R"({"collectionCountList":[{"archetypeID":#1,"tradable":2147483647,"nontradable":2147483647}]})");
    EXPECT_EQ(collection->GetTotalCount(core::ArchetypeID(GuidText(1))), 4294967294);
}

TEST(CollectionItem, ItsTextNamesItsKindAndEachFieldInOrder) {
    Item item;
    item.ArchetypeID = core::ArchetypeID(GuidText(1));
    item.ItemID = core::ItemID(GuidText(2));
    // Too large for 32 bits, so a narrowed field would show in the text.
    item.Created = 5'000'000'000;
    item.IsTradable = true;
    item.Name = "Ember";
    EXPECT_EQ(item.ToString(), "kvr.net.Item, ItemId: " + GuidText(2) + ", OwnerId: , ArchetypeId: " + GuidText(1) +
                                   ", LockId: , Created: 5000000000, IsTradable: True, Name: Ember, InvoiceId: , "
                                   "Attributes: ");
}

// An iterator stays usable as long as no count changes, and the next step after a change throws.
TEST_F(CardCollection, AWalkOverTheCountsGoesOnPastAMessageThatChangesNoCount) {
    load();
    auto walk = collection->CardCounts().begin();
    // Neither message touches the counts: the first removes zero copies of a card that is not
    // held, the second is a repeated count list.
    Receive("ItemsRemovedFromCollectionById", R"({"archCounts":[{"archetypeID":#3,"tradable":0,"nontradable":0}]})");
    Receive("CollectionCountFound", R"({"collectionCountList":[{"archetypeID":#3,"tradable":1,"nontradable":0}]})");
    EXPECT_EQ(walk->first, core::ArchetypeID(GuidText(1)));
    Receive("ItemsAddedToCollection", R"({"items":[{"archetypeID":#1}]})");
    EXPECT_THROW(++walk, engine::InvalidOperationException);
}

}  // namespace
}  // namespace kvr::net
