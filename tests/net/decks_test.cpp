/*
 * Checks the deck source and the commands that save and delete decks by feeding server messages
 * into an open session. The source loads the list once and then follows the notices, while a
 * command stays open until an answer or the end of the session completes it. start() runs a
 * command and returns it, so that a test can read its outcome after the answer has been received.
 */
#include "net/decks/deck_commands.h"
#include "net/decks/hesk_decks_source.h"
#include "support/logged.h"
#include "support/net/handled_errors.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;

struct Factory : IDeckFactory {
    DeckPtr Create(const SerializableDeck& deck) override { return std::make_shared<DeckComponent>(deck); }
};

class Decks : public SessionTest {
protected:
    Decks() { Connect(); }

    // The executor and the test hold the same object, which is how the result becomes visible
    // here.
    template <class C>
    std::shared_ptr<C> start(auto argument) {
        const auto command = std::make_shared<C>(argument);
        executor->Execute(command);
        return command;
    }

    const core::DeckID first{GuidText(1)};
    const core::ArchetypeID card{GuidText(8)};
    // Must stay above decks, whose initialiser reads it.
    std::shared_ptr<HandledErrors> errors = std::make_shared<HandledErrors>();
    HeskDecksSource decks{provider, std::make_shared<Factory>(), errors};
};

TEST_F(Decks, AreLoadedOnceAndThenFollowTheServersNotices) {
    decks.Request();
    decks.Request();
    EXPECT_THAT(Sent(), ElementsAre(Envelope("GetDeckList", "null")));
    // A pile lists one entry for each copy, so [#8,#9,#8] gives card 8 a count of 2.
    Receive("OnlineDecksFound", R"({"decks":[{"deckID":#1,"piles":{"main":[#8,#9,#8]}},{"deckID":#2}]})");
    // An answer without a value leaves the loaded decks in place.
    Receive("OnlineDecksFound");
    const DeckPtr deck = decks.All().at(first);
    EXPECT_EQ((*deck->Piles()["main"])[card], 2);

    const std::uint64_t version = deck->Version();
    // Changes the deck object already handed out, so the pointer taken earlier sees the new name
    // and a higher version.
    Receive("DeckSaved", R"({"deckID":#1,"deck":{"deckID":#1,"deckName":"Moss"}})");
    // The outer and inner ids differ, so the notice is logged and deck 1 stays "Moss".
    Receive("DeckSaved", R"({"deckID":#1,"deck":{"deckID":#2,"deckName":"Other"}})");
    EXPECT_EQ(Logged::Take("DeckIDs do not match."), 1);
    EXPECT_EQ(deck->Name, "Moss");
    EXPECT_GT(deck->Version(), version);

    Receive("DeckSaved", R"({"deckID":#3,"deck":{"deckID":#3}})");
    // Decks 1, 2 and 3 are known by now; 7 is not and is passed over, which leaves deck 3.
    Receive("DecksDeleted", R"({"deckIDs":[#1,#2,#7]})");
    EXPECT_EQ(decks.All().size(), 1U);
    Disconnect();
    EXPECT_TRUE(decks.All().empty());
}

TEST_F(Decks, ASaveSendsEveryCopyAndEndsWithTheServersVerdict) {
    const DeckComponent deck(first, "Moss", {{"main", std::make_shared<Pile>("main", Pile::Counts{{card, 3}})}}, {},
                             std::make_shared<data::MutableAttributes>());
    const auto save = start<SaveDeckToServer>(deck.ToSerializableDeck());
    EXPECT_THAT(Sent(), ElementsAre(Envelope("SaveDeck", R"({"deck":{"deckID":#1,"deckName":"Moss","attributes":[],)"
                                                         R"("piles":{"main":[#8,#8,#8]}}})")));
    // Completes the save although the id is not the one sent, and a validation result does not
    // make it a failure.
    Receive("DeckSaved", R"({"deckID":#2,"deck":{"deckID":#2},"validationResults":[{"results":[)" +
                             Envelope("DeckValidationDetail", R"({"failureType":"MinSize"})") + "]}]}");
    ASSERT_TRUE(save->Completed() && save->Success());
    EXPECT_EQ(save->Validation().at(0).Results.at(0).FailureType, ValidationFailureType::MinSize);
}

TEST_F(Decks, CommandsFailWithARefusalOrWithTheSession) {
    const auto save = start<SaveDeckToServer>(SerializableDeck());
    const auto refused = start<DeleteDeckFromServer>(first);
    // Ends the deletion alone; the save started before it goes on waiting until the session closes
    // and then gets its own code.
    Receive("DeleteDeckFailed");
    EXPECT_EQ(refused->Status().Code, 2320000);
    EXPECT_THAT(errors->Take(), ElementsAre(2320000));
    EXPECT_FALSE(save->Completed());
    Disconnect();
    EXPECT_TRUE(save->Completed());
    EXPECT_EQ(save->Status().Code, -3);
}

}  // namespace
}  // namespace kvr::net
