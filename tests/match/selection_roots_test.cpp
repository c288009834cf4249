/*
 * Opens offers written as JSON, walks through their choices and compares the answer written at the
 * end with the expected text. The helpers at the top build the offers. Each test then selects on
 * the current node and moves the whole walk with Advance or Cancel, which enters a step, goes
 * back, answers or throws. An offer that gets its answer is closed by it, while one that is left
 * unanswered is ended with EndOfferSilently. Together the tests cover picks of one or several
 * entities, picks with abilities, buttons, numbers, the mulligan and choices that lead to further
 * steps.
 */
#include <gmock/gmock.h>

#include "match/selection/choice_roots.h"
#include "match/selection/entity_selection_roots.h"
#include "match/selection/selection_node_factory.h"
#include "match/selection/target_step_nodes.h"
#include "support/core/thrown.h"
#include "support/match/selection_test.h"
#include "support/net/session_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using net::TargetStrength;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The opening fields of every offer here, without braces so that more can be joined on. The
// answers must give back the same game and counter. In these texts #1 stands for the entity that
// the tests call Entity(1), and #5 for the ability made from GuidText(5).
const std::string Game = R"("gameID":#9,"counter":4)";
const std::string NumberStep = R"({"min":0,"max":5,"forced":false,"name":"XTargetInformation"})";
// With "selected" false the step isn't asked: the walk passes over it and the answer holds no
// response for it.
const std::string SkippedStep = R"({"selected":false,"name":"XTargetInformation"})";

std::string flag(bool value) {
    // JSON wants the words, where std::to_string would give 1 or 0.
    return value ? "true" : "false";
}

// The map's entries come without their braces, and more has to begin with its own comma. For
// example, pick("#1:[]", true) gives
// {"gameID":#9,"counter":4,"targetMap":{#1:[]},"forced":true,"ignoreFirst":false}.
std::string pick(const std::string& targetMap, bool forced = false, bool ignoreFirst = false,
                 const std::string& more = "") {
    return "{" + Game + R"(,"targetMap":{)" + targetMap + R"(},"forced":)" + flag(forced) + R"(,"ignoreFirst":)" +
           flag(ignoreFirst) + more + "}";
}

/// A row of the actions offer: the entity, the ability and its kind, and the action's steps.
std::string actionRow(const std::string& entity, const std::string& ability, const std::string& kind,
                      const std::string& steps = "") {
    // The steps are given without their brackets, so the default is an empty list. An entity with
    // several abilities gets one row for each.
    return R"({"entityID":)" + entity + R"(,"selectableAction":{"actionID":)" + ability + R"(,"selectionType":")" +
           kind + R"("},"targetInfoLst":[)" + steps + "]}";
}

/// One sub-selection of the multiple offer, over the targets.
std::string subSelection(const std::string& targets, int number) {
    // Each character of targets is one entity, so "23" gives #2 and #3, and a number of two digits
    // can't be named.
    std::string list;
    for (const char target : targets) {
        // The comma goes before every entry but the first. The std::string around it is needed
        // because two plain character pointers can't be joined with +.
        list += std::string(list.empty() ? "" : ",") + R"({"entity":#)" + target + R"(,"name":"TargetInfo"})";
    }
    return R"({"targets":[)" + list + R"(],"numberToSelect":)" + std::to_string(number) + "}";
}

class SelectionRoots : public SelectionTest {
protected:
    // Needs an open offer, for once the answer is written CurrentOffer is empty. Advance and
    // Cancel are called on this root, whichever node the walk stands on.
    ISelectionRoot& walk() const { return *selection->CurrentOffer(); }
    // Gives the current node as the class or interface asked for. It throws instead of returning
    // null, so a walk that stands elsewhere fails right here, and the shared pointer lets a test
    // go on using a node that the walk has left.
    template <class Node>
    std::shared_ptr<Node> current() const {
        auto node = std::dynamic_pointer_cast<Node>(selection->CurrentChoice());
        if (!node) throw engine::InvalidOperationException("The walk stands on another node.");
        return node;
    }
};

TEST_F(SelectionRoots, ASingleEntityPickAnswersItsEntityOrNoneWhenUnforced) {
    const struct {
        std::string offer;
        std::optional<int> chosen;
        std::string selection;
    } rows[] = {
        {pick("#1:[],#2:[]"), std::nullopt, R"("selection":null,)"},
        {pick("#1:[" + SkippedStep + "],#2:[]"), 1, R"("selection":{"entityID":#1,"targetResponses":[]},)"},
        {pick("#1:[],#2:[]", true), 2, R"("selection":{"entityID":#2,"targetResponses":[]},)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.offer);
        Open("SelectionWithTargetsRequired", row.offer);
        if (row.chosen) current<IEntityListSelection>()->Select(Entity(*row.chosen));
        walk().Advance();
        EXPECT_EQ(Answer(), Envelope("SelectionWithTargets", R"({"gameID":#9,)" + row.selection + R"("counter":4})"));
        EXPECT_FALSE(selection->CurrentOffer());
    }
}

TEST_F(SelectionRoots, ASingleEntityPickListsItsEntitiesUntilOneIsChosen) {
    Open("SelectionWithTargetsRequired", pick("#1:[],#2:[" + NumberStep + "]", true));
    const auto root = current<SelectionWithTargetsNode>();
    EXPECT_THAT(root->AvailableSelections(), ElementsAre(Entity(1), Entity(2)));
    // Comparing addresses shows that the node keeps its list and hands out the same one, not a new
    // list for each call.
    EXPECT_EQ(&root->AvailableSelections(), &root->AvailableSelections());
    EXPECT_EQ(root->MinToSelect(), 1);
    // Entity 1 has no steps, so there is no node to look ahead to. Entity 2 has the number step.
    EXPECT_FALSE(root->PeekNode(Entity(1)));
    EXPECT_TRUE(std::dynamic_pointer_cast<XTargetNode>(root->PeekNode(Entity(2))));
    EXPECT_EQ(root->SelectionKey(), Entity(1));
    EXPECT_THAT([&] { root->Select(Entity(3)); }, Fails("Attempted to select an entity that does not exist."));
    // The refused selection just before changed nothing, so this one still goes through. One
    // entity is all that is asked for, so the available list then empties and the chosen entity
    // moves to the previous ones.
    root->Select(Entity(2));
    EXPECT_THAT(root->AvailableSelections(), IsEmpty());
    EXPECT_THAT(root->PreviousSelections(), ElementsAre(Entity(2)));
    EXPECT_THAT([&] { root->Unselect(Entity(1)); },
                Fails("Attempt to unselect an entity that was not previously selected."));
    root->Unselect(Entity(2));
    // Taking the entity back leaves a forced offer without a choice, and so it can't be advanced.
    EXPECT_FALSE(root->MayAdvance());
}

TEST_F(SelectionRoots, IgnoreFirstSkipsTheOneEntityAndAStepBackOutOfItsFirstStepDeclinesUnlessForced) {
    Open("SelectionWithTargetsRequired", pick("#1:[" + NumberStep + "]", false, true));
    EXPECT_TRUE(current<XTargetNode>()->MayCancel());
    // There is no choice of entity to go back to, so stepping out of the first step declines the
    // whole offer and the answer's selection is null.
    walk().Cancel();
    EXPECT_EQ(Answer(), Envelope("SelectionWithTargets", R"({"gameID":#9,"selection":null,"counter":4})"));

    Open("SelectionWithTargetsRequired", pick("#1:[" + NumberStep + "]", true, true));
    const auto step = current<XTargetNode>();
    EXPECT_FALSE(step->MayCancel());
    EXPECT_THAT([&] { walk().Cancel(); }, Fails("May not cancel!"));
    // A refused Cancel leaves the walk on the same step.
    EXPECT_EQ(selection->CurrentChoice(), step);
    selection->EndOfferSilently();

    // With two entities there is no single one whose steps could be entered, so the offer fails
    // while it is being opened.
    EXPECT_THAT([&] { Open("SelectionWithTargetsRequired", pick("#1:[],#2:[]", false, true)); },
                Fails("Ignore first is only valid if there was only one selection available!"));

    selection->EndOfferSilently();
    // A forced offer that asks for its entity first may still step back from the entity's steps to that choice.
    Open("SelectionWithTargetsRequired", pick("#1:[" + NumberStep + "]", true, false));
    current<IEntityListSelection>()->Select(Entity(1));
    walk().Advance();
    EXPECT_TRUE(current<XTargetNode>()->MayCancel());
    selection->EndOfferSilently();
}

TEST_F(SelectionRoots, AnEntityWithActionsAnswersItsAbilityWithTheStepsOfThatAction) {
    // Three rows for two entities: entity 1 has abilities 5 and 6, of which only 6 has a step, and
    // entity 2 has ability 5 under another kind. The root therefore lists two entities and not
    // three.
    const std::string offer = "{" + Game + R"(,"forced":true,"selectionParams":{"StackEmpty":true},"targetMap":[)" +
                              actionRow("#1", "#5", "Play") + "," + actionRow("#1", "#6", "Play", NumberStep) + "," +
                              actionRow("#2", "#5", "Cast") + "]}";
    Open("SelectionWithTargetsAndActionsRequired", offer);
    const auto root = current<SelectionWithTargetsAndActionsNode>();
    EXPECT_TRUE(root->StackEmpty());
    EXPECT_THAT(root->AvailableSelections(), ElementsAre(Entity(1), Entity(2)));
    EXPECT_FALSE(root->MayAdvance());
    root->Select(Entity(1));
    walk().Advance();
    const auto actions = current<ActionsNode>();
    EXPECT_EQ(actions->Kind(), "Play");
    EXPECT_EQ(actions->AvailableAbilities().size(), 2u);
    // Ability 5 has no steps under entity 1, so there is nothing to look ahead to.
    EXPECT_FALSE(actions->PeekNode(core::AbilityID(GuidText(5))));
    actions->Select(core::AbilityID(GuidText(6)));
    walk().Advance();
    current<XTargetNode>()->Select(2);
    walk().Advance();
    // The selection is a pair: first the entity with its ability, then the responses to that
    // ability's steps. The number 2 chosen above becomes the single response.
    EXPECT_EQ(Answer(), Envelope("SelectionWithTargetsAndActions",
                                 R"({"gameID":#9,"selection":[[#1,#6],[{"amount":2,"name":"IntTargetResponse"}]],)"
                                 R"("counter":4})"));

    Open("SelectionWithTargetsAndActionsRequired", offer);
    // Ability 5 is offered under both entities. Chosen here it is answered with entity 2, and with
    // an empty list because its row has no steps.
    current<IEntityListSelection>()->Select(Entity(2));
    walk().Advance();
    current<IActionSelection>()->Select(core::AbilityID(GuidText(5)));
    walk().Advance();
    EXPECT_EQ(Answer(), Envelope("SelectionWithTargetsAndActions", R"({"gameID":#9,"selection":[[#2,#5],[]],)"
                                                                   R"("counter":4})"));
}

TEST_F(SelectionRoots, AnActionsRootDeclinesWithNullAndAnEntityOfMixedKindsIsLogged) {
    Open("SelectionWithTargetsAndActionsRequired",
         "{" + Game + R"(,"targetMap":[)" + actionRow("#1", "#5", "Play") + "," + actionRow("#1", "#6", "Cast") + "]}");
    const auto root = current<SelectionWithTargetsAndActionsNode>();
    // Mixed kinds don't stop the offer from opening. They are logged once, and the entity's node
    // then reports an empty kind instead of picking one of the two.
    EXPECT_EQ(Logged::Take("Got a set of ability selections with more than one kind: Play, Cast"), 1);
    EXPECT_FALSE(root->StackEmpty());
    EXPECT_EQ(std::dynamic_pointer_cast<ActionsNode>(root->PeekNode(Entity(1)))->Kind(), "");
    root->Select(Entity(1));
    walk().Advance();
    // The first Cancel goes back from the abilities to the root and frees the entity again. The
    // second leaves the root and answers null, as this offer isn't forced.
    walk().Cancel();
    EXPECT_THAT(root->AvailableSelections(), ElementsAre(Entity(1)));
    walk().Cancel();
    EXPECT_EQ(Answer(), Envelope("SelectionWithTargetsAndActions", R"({"gameID":#9,"selection":null,"counter":4})"));

    Open("SelectionWithTargetsAndActionsRequired", "{" + Game + R"(,"selectionParams":{"StackEmpty":false},)" +
                                                       R"("targetMap":[)" + actionRow("#1", "#5", "Play") + "]}");
    // StackEmpty is false both when the offer says so and, as above, when it has no
    // selectionParams.
    EXPECT_FALSE(current<SelectionWithTargetsAndActionsNode>()->StackEmpty());
}

TEST_F(SelectionRoots, ThePickOfSeveralEntitiesAnswersEveryFinishedSubSelectionAtOnce) {
    // Entity 1 must be dealt with and has targets 2 and 3, with -1 as the number to select. Entity
    // 4 is optional and wants one of 5 and 6.
    const std::string offer = "{" + Game + R"(,"forcedTargets":[#1],"targetMap":{#1:)" + subSelection("23", -1) +
                              ",#4:" + subSelection("56", 1) + "}}";
    Open("MultipleSelectionWithTargetsRequired", offer);
    const auto root = current<MultipleSelectionWithTargetsNode>();
    EXPECT_FALSE(root->MayAdvance());
    EXPECT_THAT(root->ForcedSelections(), ElementsAre(Entity(1)));
    // Entity 2 is a target inside entity 1's sub-selection and not a key of the map, so the root
    // refuses it.
    EXPECT_THAT([&] { root->Select(Entity(2)); },
                Fails("Attempted to select an entity that was not valid for selection."));
    root->Select(Entity(1));
    walk().Advance();
    const auto all = current<MultipleTargetInformationNode>();
    all->Select(Entity(3));
    // With -1 both targets are wanted: one of the two isn't enough to go on, and once both are
    // chosen a further one is refused.
    EXPECT_FALSE(all->MayAdvance());
    EXPECT_THAT(all->AvailableSelections(), ElementsAre(Entity(2)));
    all->Select(Entity(2));
    EXPECT_THAT(all->AvailableSelections(), IsEmpty());
    EXPECT_THAT([&] { all->Select(Entity(5)); }, Fails("Attempted to select more entities than are valid."));
    walk().Advance();

    // Finishing a sub-selection leads back to the root instead of answering, so that another
    // entity can be picked.
    EXPECT_EQ(selection->CurrentChoice(), std::dynamic_pointer_cast<ISelectionNode>(root));
    EXPECT_THAT(root->AvailableSelections(), ElementsAre(Entity(4)));
    EXPECT_THAT(root->PreviousSelections(), ElementsAre(Entity(1)));
    // The one forced entity is done, so entity 4 may be left out and the least number still to
    // select is 0.
    EXPECT_TRUE(root->MayAdvance());
    EXPECT_EQ(root->MinToSelect(), 0);
    walk().Advance();
    // The targets are answered in the order they were chosen, 3 before 2, and the untouched entity
    // 4 isn't mentioned.
    EXPECT_EQ(Answer(), Envelope("MultipleSelectionWithTargets", R"({"gameID":#9,"selection":{#1:[#3,#2]},)"
                                                                 R"("counter":4})"));
}

TEST_F(SelectionRoots, UnselectingAFinishedSubSelectionClearsItAndAnUnforcedOfferMayAnswerNone) {
    Open("MultipleSelectionWithTargetsRequired", "{" + Game + R"(,"targetMap":{#1:)" + subSelection("2", 1) + "}}");
    const auto root = current<MultipleSelectionWithTargetsNode>();
    root->Select(Entity(1));
    walk().Advance();
    current<IEntityListSelection>()->Select(Entity(2));
    walk().Advance();
    EXPECT_THAT(root->PreviousSelections(), ElementsAre(Entity(1)));
    // Entity 2 was chosen within the sub-selection, so the root doesn't count it among its own.
    EXPECT_THAT([&] { root->Unselect(Entity(2)); },
                Fails("Attempted to unselect an entity that was not previously selected."));
    // This throws away the finished sub-selection along with its target. The answer below is then
    // an empty map, where the offers for a single entity answer null.
    root->Unselect(Entity(1));
    EXPECT_THAT(root->AvailableSelections(), ElementsAre(Entity(1)));
    walk().Advance();
    EXPECT_EQ(Answer(), Envelope("MultipleSelectionWithTargets", R"({"gameID":#9,"selection":{},"counter":4})"));
}

TEST_F(SelectionRoots, HintsComeFromTheOffersPreferencesAndAreKeptPerEntity) {
    // The preferences are a list of pairs, so an entity may come twice: entity 1 has Super and
    // Depleted. Entity 3 has none, which gives it the strength Strong but an empty list of
    // strengths.
    Open("SelectionWithTargetsRequired",
         pick("#1:[],#2:[],#3:[]", false, false,
              R"(,"optimalPlayMap":[[#1,"Super"],[#2,"Suboptimal"],[#1,"Depleted"],[#4,7]])"));
    const auto root = current<SelectionWithTargetsNode>();
    EXPECT_EQ(root->HintStrength(Entity(1)), TargetStrength::Super);
    EXPECT_EQ(root->HintStrength(Entity(3)), TargetStrength::Strong);
    EXPECT_THAT(root->HintStrengths(Entity(1)), ElementsAre(TargetStrength::Super, TargetStrength::Depleted));
    EXPECT_EQ(&root->HintStrengths(Entity(1)), &root->HintStrengths(Entity(1)));
    EXPECT_THAT(root->HintStrengths(Entity(3)), IsEmpty());
    // The unknown preference 7 didn't keep the offer from opening. It fails only when the hint for
    // its entity is asked for.
    EXPECT_THAT([&] { root->HintStrength(Entity(4)); }, Fails("Unsupported TargetPreference: 7"));
}

TEST_F(SelectionRoots, AButtonOrNumberIsAnsweredAndNothingChosenAnswersMinusOne) {
    const struct {
        std::string name;
        std::string value;
        std::optional<int> chosen;
        std::string selection;
    } rows[] = {
        {"CustomChoiceRequired", R"(,"buttons":[{"id":"a"},{"id":"b"}],"kind":"Buttons")", 1, "1"},
        {"ArchetypeCustomChoiceRequired", R"(,"forced":false)", 0, "0"},
        {"IntChoiceRequired", R"(,"amount":3,"forced":false)", std::nullopt, "-1"},
        {"IntChoiceRequired", R"(,"amount":3)", 3, "3"},
    };
    // The factory must be in place before the offers are opened, as it decides which node a
    // message gets. Setting the one for IntChoiceRequired leaves the other kinds of offer working
    // as before.
    auto factory = std::make_shared<SelectionNodeFactory>();
    factory->SetSelection<net::IntChoiceRequired, IntChoiceRequiredNode>();
    selection->OverrideFactory(factory);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name + row.value);
        Open(row.name, "{" + Game + row.value + "}");
        if (row.chosen) {
            // A plain cast is used since current() would throw on the rows that have another node.
            if (auto number = std::dynamic_pointer_cast<IntChoiceRequiredNode>(selection->CurrentChoice())) {
                number->Select(*row.chosen);
            } else {
                current<ISingleIntegerChoice>()->Select(*row.chosen);
            }
        }
        walk().Advance();
        EXPECT_EQ(Answer(),
                  Envelope("GameCustomChoice", R"({"gameID":#9,"selection":)" + row.selection + R"(,"counter":4})"));
    }
}

TEST_F(SelectionRoots, ButtonsAreDeclinedWithMinusOneUnlessTheArchetypeOfferIsNotSaidToBeUnforced) {
    Open("CustomChoiceRequired", "{" + Game + "}");
    walk().Cancel();
    EXPECT_EQ(Answer(), Envelope("GameCustomChoice", R"({"gameID":#9,"selection":-1,"counter":4})"));
    // An archetype offer counts as forced both when the field is missing and when it is true,
    // whereas the CustomChoiceRequired above, also without the field, could be declined.
    for (const std::string forced : {"", R"(,"forced":true)"}) {
        Open("ArchetypeCustomChoiceRequired", "{" + Game + forced + "}");
        EXPECT_THAT([&] { walk().Cancel(); }, Fails("May not cancel!"));
        current<ISingleIntegerChoice>()->Select(0);
        // Having chosen a button makes no difference: a forced offer can't be cancelled either
        // way.
        EXPECT_THAT([&] { walk().Cancel(); }, Fails("May not cancel!"));
        selection->EndOfferSilently();
    }
}

TEST_F(SelectionRoots, TheMulliganIsNeverDeclined) {
    Open("MulliganChoiceRequired", "{" + Game + "}");
    EXPECT_THAT([&] { walk().Cancel(); }, Fails("May not cancel!"));
    current<IMulliganChoice>()->MakeMulliganChoice(true);
    // Once a choice is made, Cancel takes it back and leaves the offer open. Before that it
    // throws, as there is nothing to take back.
    walk().Cancel();
    EXPECT_FALSE(current<IMulliganChoice>()->MulliganChoice());
    // Choosing false is a real choice and not the lack of one, so the walk can advance and answer
    // it.
    current<IMulliganChoice>()->MakeMulliganChoice(false);
    walk().Advance();
    EXPECT_EQ(Answer(), Envelope("GameMulliganChoice", R"({"gameID":#9,"mulligan":false,"counter":4})"));
}

TEST_F(SelectionRoots, TheNumberChoiceCountsEachChangeAndClearsANumberOutOfRange) {
    auto factory = std::make_shared<SelectionNodeFactory>();
    factory->SetSelection<net::IntChoiceRequired, IntChoiceRequiredNode>();
    selection->OverrideFactory(factory);
    Open("IntChoiceRequired", "{" + Game + R"(,"amount":3,"min":2,"kind":"Dial"})");
    const auto number = current<IntChoiceRequiredNode>();
    EXPECT_EQ(number->Kind(), "Dial");
    EXPECT_FALSE(number->MayAdvance());
    // Later versions are compared with this one, so the test doesn't depend on where the count
    // starts.
    const std::uint64_t entered = number->Version();
    number->Select(1);
    EXPECT_EQ(number->SelectedNumber(), 1);
    EXPECT_EQ(number->Version(), entered + 1);
    // Choosing the same number again is no change, so the version stays at one above the start.
    number->Select(1);
    EXPECT_EQ(number->Version(), entered + 1);
    number->Select(5);
    EXPECT_FALSE(number->SelectedNumber());
    EXPECT_EQ(number->Version(), entered + 2);
    // Nothing is chosen by now, yet a number out of range still counts as a change: the version
    // goes from 2 above the start to 3.
    number->Select(-1);
    EXPECT_EQ(number->Version(), entered + 3);
}

/// A choice among two entities, the first with a skipped step and a number, the second without steps.
std::string choices(bool forced, bool ignoreFirst, int count = 2) {
    // The entities and their steps are two lists matched by position, so the second choice has to
    // be added to both. Its empty list means that it asks nothing further.
    std::string entities = R"({"entityID":#1})";
    std::string targets = "[" + SkippedStep + "," + NumberStep + "]";
    if (count == 2) {
        entities += R"(,{"entityID":#2})";
        targets += ",[]";
    }
    return "{" + Game + R"(,"forced":)" + flag(forced) + R"(,"ignoreFirst":)" + flag(ignoreFirst) +
           R"(,"choiceKind":"Cards","choices":[)" + entities + R"(],"choiceTargets":[)" + targets +
           R"(],"optimalChoices":["Optimal","Super"]})";
}

TEST_F(SelectionRoots, AChoiceOfEntitiesWalksIntoTheChosenOnesStepsPastTheOnesNotAsked) {
    Open("CustomChoiceWithTargetsRequired", choices(true, false));
    const auto root = current<CustomChoiceWithTargetsNode>();
    EXPECT_EQ(root->ChoiceKind(), "Cards");
    EXPECT_THAT(root->ChoicePreferences(), ElementsAre(net::TargetPreference::Optimal, net::TargetPreference::Super));
    EXPECT_FALSE(root->MayAdvance());
    // The choice is made by its position in the list, not by its entity. Choice 0 leads past the
    // skipped step to the number, and so the answer holds 0 and a single response.
    root->Select(0);
    walk().Advance();
    const auto number = current<XTargetNode>();
    number->Select(2);
    walk().Advance();
    EXPECT_EQ(Answer(),
              Envelope("CustomChoiceWithTargets",
                       R"({"gameID":#9,"counter":4,"selection":[0,[{"amount":2,"name":"IntTargetResponse"}]]})"));

    // A forced choice cannot be declined: nothing is written and the offer stays open.
    Open("CustomChoiceWithTargetsRequired", choices(true, false));
    EXPECT_THAT([&] { walk().Cancel(); }, Fails("Response message is invalid before a selection is made."));
    EXPECT_THAT(writer->written, IsEmpty());
    ASSERT_TRUE(selection->CurrentOffer());
    selection->EndOfferSilently();

    Open("CustomChoiceWithTargetsRequired", choices(true, false));
    // Select takes the 7 without complaint, and it is Advance that refuses it. The walk stays at
    // the choice, so 1 can be chosen afterwards.
    current<ISingleIntegerChoice>()->Select(7);
    EXPECT_THAT([&] { walk().Advance(); }, Fails<engine::ArgumentOutOfRangeException>("The choice 7 is not on offer."));
    current<ISingleIntegerChoice>()->Select(1);
    walk().Advance();
    EXPECT_EQ(Answer(), Envelope("CustomChoiceWithTargets", R"({"gameID":#9,"counter":4,"selection":[1,[]]})"));
}

TEST_F(SelectionRoots, AChoiceOfEntitiesWithIgnoreFirstOpensOnTheOneChoicesFirstAskedStep) {
    Open("CustomChoiceWithTargetsRequired", choices(false, true, 1));
    // The walk goes past both the choice itself and its skipped step, and so it opens on the
    // number.
    const auto number = current<XTargetNode>();
    EXPECT_TRUE(number->MayCancel());
    walk().Cancel();
    EXPECT_EQ(Answer(), Envelope("CustomChoiceWithTargets", R"({"gameID":#9,"counter":4,"selection":null})"));

    EXPECT_THAT([&] { Open("CustomChoiceWithTargetsRequired", choices(false, true)); },
                Fails("Ignore first is only valid if there is only one choice available."));
    selection->EndOfferSilently();
    Open("CustomChoiceWithTargetsRequired", choices(true, true, 1));
    // Being forced doesn't change where the walk opens. The call throws if it stands on any other
    // node, so not throwing is the check.
    EXPECT_NO_THROW(current<XTargetNode>());
}

}  // namespace
}  // namespace kvr::match
