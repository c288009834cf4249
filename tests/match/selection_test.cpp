/*
 * Offers are opened from JSON on the fixture's selection, walked with Select, Advance and Cancel,
 * and judged by the answer that reaches a writer or by its absence. The text helpers build the
 * payloads, and the SelectionOffers fixture counts how often an offer is announced as begun or
 * ended. An offer has to be open before a test walks it, because the walk goes through the current
 * offer. The later tests look around that walk: which writer gets the answer, which responders
 * hear a node, and what happens to pending predictions.
 */
#include <gmock/gmock.h>

#include "commands/blocks/leaves.h"
#include "engine/types/type_registry.h"
#include "match/model/quillan_match.h"
#include "match/prediction/prescience_authority.h"
#include "match/selection/choice_interfaces.h"
#include "match/selection/entity_selection_roots.h"
#include "match/selection/quillan_selection_node_factory.h"
#include "match/selection/selection_node_factory.h"
#include "match/selection/selection_offer.h"
#include "match/selection/target_step_nodes.h"
#include "support/core/thrown.h"
#include "support/match/selection_test.h"
#include "support/net/session_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Members without their braces, so that each payload can splice them in. A bare `#9` is not JSON:
// it marks an id and has to be replaced before the text is parsed.
const std::string Game = R"("gameID":#9,"counter":4)";

/// An entity-list step over the targets, which are JSON ids.
std::string listStep(const std::string& targets, int number, bool forced = false) {
    // `listStep("#2,#3", 2)` gives a step that offers entities 2 and 3 and is satisfied once both
    // are selected; with 1 in place of 2, one of them is enough.
    return R"({"validTargets":[)" + targets + R"(],"numberToSelect":)" + std::to_string(number) + R"(,"forced":)" +
           (forced ? "true" : "false") + R"(,"minimumToSelect":-1,"name":"EntityListTargetInformation"})";
}

// Both steps bear the same name and differ in their members. The one with `selected` false is
// passed over by the walk and leaves no response in the answer, while the other one stops the walk
// and asks for a number.
const std::string NumberStep = R"({"min":0,"max":5,"name":"XTargetInformation"})";
const std::string SkippedStep = R"({"selected":false,"name":"XTargetInformation"})";

/// A pick of one entity among those of the map, whose values are arrays of steps.
std::string pick(const std::string& targetMap, bool forced = false, bool ignoreFirst = false) {
    // The caller writes each entry whole, as in `#1:[]` for an entity that asks nothing more.
    // `forced` takes away the way to decline, and `ignoreFirst` lets the walk pass the root while
    // the offer is still opening.
    return "{" + Game + R"(,"targetMap":{)" + targetMap + R"(},"forced":)" + (forced ? "true" : "false") +
           R"(,"ignoreFirst":)" + (ignoreFirst ? "true" : "false") + R"(,"targetType":"Play"})";
}

/// Hears what the selection tells.
struct Heard : engine::Tracked {
    // Each handler leaves its own word, so the vector shows both which registrations were served
    // and in what order.
    void onList(std::shared_ptr<IEntityListSelection>) { heard.push_back("list"); }
    void onNode(SelectionNodePtr) { heard.push_back("node"); }
    void onRoot(std::shared_ptr<SelectionWithTargetsNode>) { heard.push_back("root"); }

    std::vector<std::string> heard;
};

/// A prediction that is complete from the start and can be taken back.
struct Predicted : IPrediction {
    // The rewind command is a real one, so a prediction still held by the authority would show up
    // as a command where the test expects none.
    bool Completed() const override { return true; }
    commands::CommandPtr GetRewindCommand() override { return commands::Noop(); }
};

class SelectionOffers : public SelectionTest {
protected:
    // The subscriptions are kept as members so that both counters go on listening through the
    // whole test, across several offers.
    SelectionOffers() {
        ended = selection->SelectionEnded.Subscribe([this](SelectionRootPtr) { ++endings; });
        began = selection->SelectionBegan.Subscribe([this](SelectionRootPtr) { ++beginnings; });
    }

    // Needs an open offer, since the pointer is dereferenced unchecked. The offer is looked up on
    // each call, so after a replacement the new one is walked.
    ISelectionRoot& walk() const { return *selection->CurrentOffer(); }
    template <class Node>
    std::shared_ptr<Node> current() const {
        // Gives null both when there is no current choice and when the choice is of another type,
        // so a test can use it to check the type before working with the node.
        return std::dynamic_pointer_cast<Node>(selection->CurrentChoice());
    }

    int endings = 0;
    int beginnings = 0;
    engine::Subscription ended;
    engine::Subscription began;
};

// The sole target's sole step is skipped, and the root is passed because of `ignoreFirst`, so
// nothing is left to ask. The answer names entity 1 with an empty response list. Began and ended
// are still raised once each, although no responder hears a node.
TEST_F(SelectionOffers, AnOfferCompleteOnEntryIsAnsweredAndClosedWithinItsOpeningAndAnnouncesNothing) {
    Heard heard;
    selection->RegisterResponder<ISelectionNode>(&heard, &Heard::onNode);
    Open("SelectionWithTargetsRequired", pick("#1:[" + SkippedStep + "]", true, true));
    EXPECT_EQ(Answer(), Envelope("SelectionWithTargets",
                                 R"({"gameID":#9,"selection":{"entityID":#1,"targetResponses":[]},"counter":4})"));
    EXPECT_EQ(beginnings, 1);
    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(selection->CurrentOffer());
    EXPECT_FALSE(selection->OfferMessage());
    EXPECT_THAT(heard.heard, IsEmpty());
}

// A SelectionOffer may arrive while another offer is open: it closes that one at once and opens
// its own in the next step. In between there is no current offer. The replaced offer counts as
// begun but not as ended, hence two beginnings and no ending.
TEST_F(SelectionOffers, ANewOfferClosesTheOpenOneWithoutAWordAndOpensAFrameLater) {
    Open("SelectionWithTargetsRequired", pick("#1:[]"));
    const SelectionRootPtr first = selection->CurrentOffer();
    const auto next = Read("SelectionWithTargetsRequired", pick("#2:[]"));
    Start(std::make_shared<SelectionOffer>(next));
    EXPECT_FALSE(selection->CurrentOffer());
    Step();
    ASSERT_TRUE(selection->CurrentOffer());
    EXPECT_NE(selection->CurrentOffer(), first);
    EXPECT_EQ(selection->OfferMessage(), next);
    EXPECT_EQ(endings, 0);
    EXPECT_EQ(beginnings, 2);
    EXPECT_THAT(writer->written, IsEmpty());
}

// An end that arrives with no offer open raises nothing. With one open it raises SelectionEnded,
// but no answer is written, as the server itself closed the offer.
TEST_F(SelectionOffers, TheServersEndClosesTheOpenOfferAndNothingWithoutOne) {
    Start(std::make_shared<SelectionEndOffer>(nullptr));
    EXPECT_EQ(endings, 0);
    Open("SelectionWithTargetsRequired", pick("#1:[]"));
    Start(std::make_shared<SelectionEndOffer>(nullptr));
    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(selection->CurrentOffer());
    EXPECT_THAT(writer->written, IsEmpty());
}

// The step wants two entities and holds one, so the first Cancel empties it and stays on the same
// node. The second finds it empty and returns to the root, whose pick of entity 1 is dropped as
// well. The third finds an empty root and declines, which writes a null selection and ends the
// offer.
TEST_F(SelectionOffers, CancelClearsAPartialChoiceThenStepsBackThenDeclines) {
    Open("SelectionWithTargetsRequired", pick("#1:[" + listStep("#2,#3", 2) + "]"));
    current<IEntityListSelection>()->Select(Entity(1));
    walk().Advance();
    const auto step = current<EntityListTargetNode>();
    ASSERT_TRUE(step);
    step->Select(Entity(2));

    walk().Cancel();
    EXPECT_EQ(selection->CurrentChoice(), step);
    EXPECT_THAT(step->PreviousSelections(), IsEmpty());
    walk().Cancel();
    const auto root = current<SelectionWithTargetsNode>();
    ASSERT_TRUE(root);
    EXPECT_THAT(root->PreviousSelections(), IsEmpty());
    EXPECT_THAT(writer->written, IsEmpty());
    walk().Cancel();
    EXPECT_EQ(Answer(), Envelope("SelectionWithTargets", R"({"gameID":#9,"selection":null,"counter":4})"));
    EXPECT_TRUE(root->ResponseSent());
    EXPECT_EQ(endings, 1);
}

// Three steps are listed but two are answered: entity 3 for the list, nothing for the skipped
// step, then the amount 4. A response's place in the answer is therefore not its step's place in
// the target map.
TEST_F(SelectionOffers, TheAnswerHoldsTheAskedStepsResponsesInWalkOrder) {
    Open("SelectionWithTargetsRequired",
         pick("#1:[" + listStep("#2,#3", 1) + "," + SkippedStep + "," + NumberStep + "]", true));
    current<IEntityListSelection>()->Select(Entity(1));
    walk().Advance();
    current<IEntityListSelection>()->Select(Entity(3));
    walk().Advance();
    const auto number = current<XTargetNode>();
    ASSERT_TRUE(number);
    number->Select(4);
    walk().Advance();
    EXPECT_EQ(Answer(),
              Envelope("SelectionWithTargets", R"({"gameID":#9,"selection":{"entityID":#1,"targetResponses":[)"
                                               R"({"entityList":[#3],"name":"EntityListTargetResponse"},)"
                                               R"({"amount":4,"name":"IntTargetResponse"}]},"counter":4})"));
}

// The offer is forced, so an empty root can neither be advanced nor cancelled; in an unforced
// offer the same Advance declines. Opening through the helper while an offer is open is an error
// too, unlike the SelectionOffer command, which closes the old offer first.
TEST_F(SelectionOffers, MisuseFailsAndLeavesTheWalkWhereItWas) {
    Open("SelectionWithTargetsRequired", pick("#1:[]", true));
    EXPECT_THAT([&] { walk().Advance(); }, Fails("Attempt to Advance while the current node was unsatisfied."));
    EXPECT_THAT([&] { walk().Cancel(); }, Fails("May not cancel!"));
    EXPECT_THAT([&] { Open("SelectionWithTargetsRequired", pick("#2:[]")); },
                Fails("Only one selection may be offered at one time."));
    EXPECT_TRUE(current<SelectionWithTargetsNode>());
    EXPECT_THAT(writer->written, IsEmpty());
}

// The message is stored before the root is made, so after the failure OfferMessage is set while
// CurrentOffer is null. Code that asks whether an offer is open has to look at CurrentOffer.
TEST_F(SelectionOffers, AnOfferThatNoRowServesOpensNothingAndStaysTheOfferMessage) {
    const auto offer = Read("IntChoiceRequired", "{" + Game + R"(,"amount":3})");
    EXPECT_THAT([&] { selection->BeginOffer(offer); },
                Fails("Target Information was of an unsupported type! Target Information: IntChoiceRequired"));
    EXPECT_FALSE(selection->CurrentOffer());
    EXPECT_EQ(selection->OfferMessage(), offer);
    EXPECT_EQ(beginnings, 0);
}

TEST_F(SelectionOffers, AnswersGoToTheOverrideWriterAndWithoutAnyWriterNoOfferOpens) {
    const engine::Ref<WrittenAnswers> other = NewObject("Other")->AddComponent<WrittenAnswers>();
    auto factory = std::make_shared<SelectionNodeFactory>();
    factory->OverrideSessionWriter(other);
    selection->OverrideFactory(factory);
    Open("SelectionWithTargetsRequired", pick("#1:[]"));
    walk().Advance();
    EXPECT_THAT(writer->written, IsEmpty());
    EXPECT_EQ(other->written.size(), 1u);

    // A fresh factory has no override, so it has to find a writer by itself. Both objects carry a
    // WrittenAnswers, so both must go before the search can fail.
    selection->OverrideFactory(std::make_shared<SelectionNodeFactory>());
    engine::DestroyImmediate(writer->sceneObject());
    engine::DestroyImmediate(other->sceneObject());
    EXPECT_THAT([&] { Open("SelectionWithTargetsRequired", pick("#1:[]")); }, Fails("Could not find ISessionWriter"));
    EXPECT_FALSE(selection->CurrentOffer());
}

/// A match component that counts what the choices write to it.
class AnsweredMatch : public QuillanMatch {
public:
    // Naming QuillanMatch as the base lets a search for the match find this component. The type
    // has to be registered before it is added to an object.
    static void Describe(engine::Type<AnsweredMatch>& type) { type.Base<QuillanMatch>(); }
    void Write(net::Payload) override { ++written; }
    int written = 0;
};

// The order of preference is the match first, then the override writer. Once the match is
// destroyed, the same factory sends the next offer's answer to the override writer, whose count of
// 1 also shows that it missed the first answer.
TEST_F(SelectionOffers, TheBoardGamesFactorySendsAnswersToTheMatchEvenPastAnOverrideWriter) {
    engine::Types::Register<AnsweredMatch>();
    const engine::Ref<AnsweredMatch> match = NewObject("Match")->AddComponent<AnsweredMatch>();
    const engine::Ref<WrittenAnswers> other = NewObject("Other")->AddComponent<WrittenAnswers>();
    auto factory = std::make_shared<QuillanSelectionNodeFactory>();
    factory->OverrideSessionWriter(other);
    selection->OverrideFactory(factory);
    Open("SelectionWithTargetsRequired", pick("#1:[]"));
    walk().Advance();
    EXPECT_EQ(match->written, 1);
    EXPECT_THAT(other->written, IsEmpty());
    EXPECT_THAT(writer->written, IsEmpty());

    engine::DestroyImmediate(match->sceneObject());
    Open("SelectionWithTargetsRequired", pick("#1:[]"));
    walk().Advance();
    EXPECT_EQ(other->written.size(), 1u) << "without a match, the override writer";
}

// The root is an entity list, a node and a SelectionWithTargetsNode at once, so one entry reaches
// all three handlers. After the list handler is removed, the number step reaches the node handler
// alone. Removing the list handler again fails, because nobody is left under that type.
TEST_F(SelectionOffers, RespondersHearEachEnteredNodeOnceForEveryTypeItIs) {
    Heard heard;
    selection->RegisterResponder<IEntityListSelection>(&heard, &Heard::onList);
    selection->RegisterResponder<ISelectionNode>(&heard, &Heard::onNode);
    selection->RegisterResponder<SelectionWithTargetsNode>(&heard, &Heard::onRoot);
    selection->Logging = true;
    Open("SelectionWithTargetsRequired", pick("#1:[" + NumberStep + "]"));
    EXPECT_THAT(heard.heard, ElementsAre("list", "node", "root"));
    EXPECT_EQ(Logged::Take("Entering a 'SelectionWithTargetsNode' selection node."), 1);

    heard.heard.clear();
    selection->UnregisterResponder<IEntityListSelection>(&heard, &Heard::onList);
    current<IEntityListSelection>()->Select(Entity(1));
    walk().Advance();
    EXPECT_THAT(heard.heard, ElementsAre("node"));
    EXPECT_EQ(Logged::Take("Entering a 'XTargetNode' selection node."), 1);
    EXPECT_THAT([&] { selection->UnregisterResponder<IEntityListSelection>(&heard, &Heard::onList); },
                Fails("No responders for this type."));
}

// The step is entered while the root is still being entered, so its announcement comes first. The
// first "node" is the step; the second "node" and "root" are the root, heard under two types.
TEST_F(SelectionOffers, AnOfferThatWalksOnAsItOpensAnnouncesTheStepThenTheRoot) {
    Heard heard;
    selection->RegisterResponder<ISelectionNode>(&heard, &Heard::onNode);
    selection->RegisterResponder<SelectionWithTargetsNode>(&heard, &Heard::onRoot);
    Open("SelectionWithTargetsRequired", pick("#1:[" + NumberStep + "]", false, true));
    ASSERT_TRUE(current<XTargetNode>());
    EXPECT_THAT(heard.heard, ElementsAre("node", "node", "root"));
}

// One prediction is added before the offer opens and another while it is open. The second Add is
// needed because the check itself clears the authority. Advancing the unforced root with nothing
// selected declines it, as the null selection shows.
TEST_F(SelectionOffers, OpeningAndClosingAnOfferTakesThePredictionsAway) {
    const engine::Ref<PrescienceAuthority> authority = Add<PrescienceAuthority>();
    authority->Add(std::make_shared<Predicted>());
    Open("SelectionWithTargetsRequired", pick("#1:[]"));
    EXPECT_FALSE(authority->GetRewindCommandAndClear());
    authority->Add(std::make_shared<Predicted>());
    walk().Advance();
    EXPECT_FALSE(authority->GetRewindCommandAndClear());
    EXPECT_EQ(Answer(), Envelope("SelectionWithTargets", R"({"gameID":#9,"selection":null,"counter":4})"));
}

}  // namespace
}  // namespace kvr::match
