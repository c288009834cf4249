/*
 * Checks how a factory turns the steps of an offer into linked nodes, and how each kind of node
 * takes choices and answers. Steps are written as JSON, read into information objects and given to
 * the factory, which builds a node for the first and chains the asked steps that follow. Choices
 * go in through Select, MayAdvance judges whether they suffice, and GetResponse yields the answer,
 * compared here as JSON. The plain factory refuses the grouping step, so its node is made directly
 * or through the factory that a registrar gives to a running selection.
 */
#include <gmock/gmock.h>

#include "match/selection/choice_interfaces.h"
#include "match/selection/entity_selection_roots.h"
#include "match/selection/quillan_selection_node_factory.h"
#include "match/selection/selection_node_factory.h"
#include "match/selection/target_step_nodes.h"
#include "net/json/json.h"
#include "support/core/thrown.h"
#include "support/match/selection_test.h"
#include "support/net/session_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using net::TargetStrength;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Plays a class derived from a tabled step that has no row of its own.
struct MarkedReveal : net::RevealEntityListTargetInformation {
    // The declared base is what links this class to the factory's rows. It has no row itself, so
    // the lookup goes by its bases and meets two that have one.
    static void Describe(engine::Type<MarkedReveal>& type) { type.Base<net::RevealEntityListTargetInformation>(); }
};

/// An offer class derived from a tabled one.
struct UrgentPick : net::SelectionWithTargetsRequired {
    // Here the declared base leads to a single row, so the offer gets the node of that base.
    static void Describe(engine::Type<UrgentPick>& type) { type.Base<net::SelectionWithTargetsRequired>(); }
};

// Builds nodes straight from JSON without opening an offer, so most tests need no running
// selection. The selection of the base fixture comes into play in the last test, where a registrar
// has to reach it.
class TargetSteps : public SelectionTest {
protected:
    /// The node of the step, `WithGuids`, built alone.
    template <class Node = TargetInfoNode>
    std::shared_ptr<Node> node(const std::string& step, const std::string& following = "") {
        // The first step and those after it are read apart because the factory takes them as
        // separate arguments. With nothing in `following` the second text is `[]`, a step that
        // ends its chain.
        auto info = net::JSON::Deserialize<net::TargetInformation>(WithGuids(step));
        auto rest = net::JSON::TryDeserialize<net::TargetInformations>(WithGuids("[" + following + "]"));
        auto built = std::dynamic_pointer_cast<Node>(factory.GetSelection(info, true, nullptr, nullptr, *rest));
        // A null result covers both a missing node and one of another class, so a test that asks
        // for the wrong `Node` stops here with the step's text instead of failing later on a null
        // pointer.
        if (!built) throw engine::InvalidOperationException("Another kind of node: " + step);
        return built;
    }

    // `more` is spliced in right after the value of `forced`, so it must be empty or begin with a
    // comma, as in `,"overrideKind":"Discard"`. `targets` is a bare list such as `#1,#2`; its
    // marks become ids when `node` passes the text through `WithGuids`.
    static std::string list(const std::string& targets, int number, int minimum, bool forced,
                            const std::string& more = "") {
        return R"({"validTargets":[)" + targets + R"(],"numberToSelect":)" + std::to_string(number) +
               R"(,"minimumToSelect":)" + std::to_string(minimum) + R"(,"forced":)" + (forced ? "true" : "false") +
               more + R"(,"name":"EntityListTargetInformation"})";
    }

    // A null answer becomes `none`, which no JSON object equals, so a missing response shows up as
    // a plain text mismatch.
    static std::string response(const net::TargetResponsePtr& answer) {
        return answer ? net::JSON::ToJSON(answer) : "none";
    }

    // The plain factory, which has no row for the grouping step; two tests rely on its refusal.
    SelectionNodeFactory factory;
};

// Kind is not simply the override. An entity list reports its override or else its class name, a
// custom choice keeps its class name despite the override `Tabs`, and the number and reveal steps
// report an empty kind even when one is given.
TEST_F(TargetSteps, EachStepClassHasItsNodeAndKind) {
    const struct {
        std::string step;
        std::string node;
        std::string kind;
    } rows[] = {
        {list("", 1, 1, false), "EntityListTargetNode", "EntityListTargetInformation"},
        {list("", 1, 1, false, R"(,"overrideKind":"Discard")"), "EntityListTargetNode", "Discard"},
        {R"({"overrideKind":"Dial","name":"XTargetInformation"})", "XTargetNode", ""},
        {R"({"overrideKind":"Tabs","name":"CustomChoiceTargetInformation"})", "CustomChoiceInfoNode",
         "CustomChoiceTargetInformation"},
        {R"({"overrideKind":"Peek","name":"RevealEntityListTargetInformation"})", "RevealEntityListTargetInfoNode", ""},
        {R"({"name":"RevealDetailedEntityListTargetInformation"})", "RevealDetailedEntityListTargetInfoNode", ""},
    };
    for (const auto& row : rows) {
        const auto built = node(row.step);
        // Compares the name of the object's own class, since a cast would also accept a node of a
        // derived class.
        EXPECT_EQ(engine::InstanceOf(*built).type->name, row.node) << row.step;
        EXPECT_EQ(built->Kind(), row.kind) << row.step;
    }
    EXPECT_THAT([&] { node(R"({"name":"EntityGroupingTargetInformation"})"); },
                Fails("Target Information was of an unsupported type! Target Information: "
                      "EntityGroupingTargetInformation"));
}

TEST_F(TargetSteps, AClassWithoutARowIsServedByItsOneTabledBaseAndTwoAreAmbiguous) {
    // Both types are asked for before the factory sees objects of them, so their descriptions, and
    // with them their bases, are in place for the lookup.
    engine::TypeOf<UrgentPick>();
    engine::TypeOf<MarkedReveal>();
    auto offer = std::make_shared<UrgentPick>();
    offer->TargetMap.Add(Entity(1), {});
    EXPECT_TRUE(std::dynamic_pointer_cast<SelectionWithTargetsNode>(factory.GetSelection(offer)));
    // The reveal step is itself a kind of entity list, so both rows fit MarkedReveal. The factory
    // names the two and throws instead of picking the nearer one.
    EXPECT_THAT([&] { factory.GetSelection(std::make_shared<MarkedReveal>(), true, nullptr, nullptr, {}); },
                Fails("Ambiguous factories found for MarkedReveal: EntityListTargetInformation and "
                      "RevealEntityListTargetInformation"));
}

TEST_F(TargetSteps, AStepBuildsTheChainOfTheAskedStepsThatFollowItUpToALimit) {
    const std::string number = R"({"name":"XTargetInformation"})";
    const std::string skipped = R"({"selected":false,"name":"XTargetInformation"})";
    // Of the three following steps two have `selected` false. They leave no node behind, so the
    // number step becomes the direct child of the list and has no children of its own.
    const auto first = node(list("#1", 1, 1, true), skipped + "," + number + "," + skipped);
    ASSERT_EQ(first->Children().size(), 1u);
    const auto second = std::dynamic_pointer_cast<XTargetNode>(first->NodeToAdvanceTo());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->MayCancel());
    EXPECT_EQ(second->Parent(), first);
    EXPECT_THAT(second->Children(), IsEmpty());

    std::string many = number;
    // Starting from one step and adding MaxChainLength - 1 makes exactly MaxChainLength following
    // steps. With the first step the chain is one longer than the limit, the smallest length that
    // must fail.
    for (std::size_t count = 1; count < TargetInfoNode::MaxChainLength; ++count) many += "," + number;
    EXPECT_THAT([&] { node(number, many); }, Fails("A choice's steps form a chain longer than its limit."));
}

// The needed count is the minimum, or the number to select when the minimum is -1, and never more
// than the targets there are. Two targets with a minimum of 3 therefore need 2: one chosen is too
// few, two are enough. Three targets with number 2 and minimum -1 also need 2. An unforced step
// may advance with nothing chosen.
TEST_F(TargetSteps, AForcedEntityListIsSatisfiedByItsMinimumOrByEveryTargetWhenThereAreFewer) {
    const struct {
        std::string targets;
        int number;
        int minimum;
        bool forced;
        int chosen;
        bool satisfied;
    } rows[] = {
        {"#1,#2", 3, 3, true, 1, false},    {"#1,#2", 3, 3, true, 2, true},  {"#1,#2,#3", 2, -1, true, 1, false},
        {"#1,#2,#3", 2, -1, true, 2, true}, {"#1,#2", 2, 2, false, 0, true}, {"#1,#2", -1, 0, true, 0, true},
        {"#1,#2,#3", 3, 1, true, 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.targets + " " + std::to_string(row.minimum) + " " + std::to_string(row.chosen));
        const auto step = node<EntityListTargetNode>(list(row.targets, row.number, row.minimum, row.forced));
        // Entities are chosen from 1 upwards, so a row's `chosen` may not exceed its number of
        // targets.
        for (int chosen = 1; chosen <= row.chosen; ++chosen) step->Select(Entity(chosen));
        EXPECT_EQ(step->MayAdvance(), row.satisfied);
    }
    // Without a minimum of its own, a step asks for as many as it names, or for all there are when they are fewer.
    EXPECT_EQ(node<EntityListTargetNode>(list("#1,#2", 3, -1, true))->MinToSelect(), 2);
    EXPECT_EQ(node<EntityListTargetNode>(list("#1,#2,#3", 3, 1, true))->MinToSelect(), 1);
}

TEST_F(TargetSteps, AnEntityListOffersNoMoreOnceFullAndAnswersInChoiceOrder) {
    const auto step = node<EntityListTargetNode>(list("#1,#2,#3", 2, -1, true));
    EXPECT_EQ(step->MaxToSelect(), 2);
    EXPECT_EQ(step->MinToSelect(), 2);
    step->Select(Entity(3));
    step->Select(Entity(1));
    // Entity 2 is still unchosen, but the two allowed are taken, so nothing is on offer and a
    // further Select throws.
    EXPECT_THAT(step->AvailableSelections(), IsEmpty());
    EXPECT_THAT(step->PreviousSelections(), ElementsAre(Entity(3), Entity(1)));
    EXPECT_EQ(response(step->GetResponse()), WithGuids(R"({"entityList":[#3,#1],"name":"EntityListTargetResponse"})"));
    EXPECT_THAT([&] { step->Select(Entity(1)); },
                Fails("Attempted to select an entity that was not valid for selection."));
    step->Unselect(Entity(3));
    EXPECT_THAT(step->AvailableSelections(), ElementsAre(Entity(2), Entity(3)));
    EXPECT_THAT([&] { step->Unselect(Entity(3)); },
                Fails("Attempted to unselect an entity that was not previously selected."));
    // Cancelled does work as well as report: it takes back what is still chosen and returns true.
    // The second call finds nothing to take back and returns false, which tells a caller that the
    // step itself has to be left.
    EXPECT_TRUE(step->Cancelled());
    EXPECT_THAT(step->AvailableSelections(), ElementsAre(Entity(1), Entity(2), Entity(3)));
    EXPECT_FALSE(step->Cancelled());
}

TEST_F(TargetSteps, AStepThatIsNotAskedGivesNoResponse) {
    // Written out by hand because `list` has no place before its targets for `selected`. The
    // factory still builds this node, as it is the first step and not one of those that follow.
    const auto step = node<EntityListTargetNode>(R"({"selected":false,"validTargets":[#1],"numberToSelect":1,)"
                                                 R"("name":"EntityListTargetInformation"})");
    step->Select(Entity(1));
    EXPECT_TRUE(step->MayAdvance());
    // The entity was chosen and the step may advance, yet the answer is null: `selected` being
    // false outweighs the choice.
    EXPECT_EQ(step->GetResponse(), nullptr);
}

TEST_F(TargetSteps, AnEntityListsHintsComeFromItsHintMapInMapOrder) {
    const auto step = node<EntityListTargetNode>(
        list("#1,#2,#3", 1, 1, false, R"(,"hintTargetMap":{"Negative":[#2],"Super":[#1,#2,#2]})"));
    // Entity 2 stands under both Negative and Super, and the single strength is the first one met
    // in the map. Entity 3 stands under none and falls back to Weak.
    EXPECT_EQ(step->HintStrength(Entity(2)), TargetStrength::Negative);
    EXPECT_EQ(step->HintStrength(Entity(3)), TargetStrength::Weak);
    EXPECT_THAT(step->HintStrengths(Entity(2)),
                ElementsAre(TargetStrength::Negative, TargetStrength::Super, TargetStrength::Super));
    // Equal addresses show that repeated calls hand out the same stored list, not a new one each
    // time.
    EXPECT_EQ(&step->HintStrengths(Entity(2)), &step->HintStrengths(Entity(2)));
    const auto all = step->AllHintStrengths();
    // Entity 3 has no hint and so no entry here, although HintStrength gives it Weak. The entries
    // follow the order in which the map first names them, which puts entity 2 ahead of entity 1.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.begin()->first, Entity(2));
    EXPECT_THAT(all.at(Entity(1)), ElementsAre(TargetStrength::Super));
}

TEST_F(TargetSteps, NumberAndButtonStepsAnswerTheirNumberOrMinusOne) {
    const auto unforced = node<XTargetNode>(R"({"forced":false,"min":1,"max":4,"name":"XTargetInformation"})");
    EXPECT_TRUE(unforced->MayAdvance());
    EXPECT_EQ(response(unforced->GetResponse()), R"({"amount":-1,"name":"IntTargetResponse"})");
    // 9 lies above the maximum of 4 and is still answered as it is: the node reports its bounds,
    // and Select does not hold a number to them.
    unforced->Select(9);
    EXPECT_EQ(response(unforced->GetResponse()), R"({"amount":9,"name":"IntTargetResponse"})");
    EXPECT_EQ(unforced->Min(), 1);
    EXPECT_EQ(unforced->Max(), 4);
    // A step whose JSON leaves out `forced` counts as forced, so it waits for a number.
    EXPECT_FALSE(node(R"({"name":"XTargetInformation"})")->MayAdvance());

    const auto button =
        node<CustomChoiceInfoNode>(R"({"choices":[{"id":"a"}],"name":"CustomChoiceTargetInformation"})");
    EXPECT_FALSE(button->MayAdvance());
    EXPECT_EQ(response(button->GetResponse()), R"({"amount":-1,"name":"IntTargetResponse"})");
    // The button is chosen by its position, so 0 is a real choice and -1 has to stand for none.
    button->Select(0);
    EXPECT_TRUE(button->MayAdvance());
    EXPECT_EQ(button->Choices().size(), 1u);
    EXPECT_THAT([&] { button->SourceEntity(); }, Fails("CustomChoiceInfoNodes don't have source entities"));
}

TEST_F(TargetSteps, RevealStepsShowTheirEntities) {
    const auto reveal =
        node<RevealEntityListTargetInfoNode>(R"({"validTargets":[#1],"allTargets":[#1,#2],"revealEntities":{#2:[]},)"
                                             R"("name":"RevealEntityListTargetInformation"})");
    EXPECT_THAT(reveal->AllTargets(), ElementsAre(Entity(1), Entity(2)));
    EXPECT_TRUE(reveal->RevealedEntities().contains(Entity(2)));

    const auto detailed = node<RevealDetailedEntityListTargetInfoNode>(
        R"({"validTargetEntities":[{"entityID":#3},{"entityID":#4},{"entityID":#3,"entityName":"twin"}],)"
        R"("validTargetCounts":{#3:2},"name":"RevealDetailedEntityListTargetInformation"})");
    EXPECT_EQ(detailed->RevealedEntities().size(), 3u);
    // Entity 3 is listed twice, so three entries give two ids, and the first entry wins over the
    // later `twin`. The map is kept between calls, as the equal addresses show.
    const auto& byID = detailed->RevealedEntitiesByID();
    EXPECT_EQ(&byID, &detailed->RevealedEntitiesByID());
    ASSERT_EQ(byID.size(), 2u);
    EXPECT_EQ(byID.at(Entity(3)), detailed->RevealedEntities()[0]);
    EXPECT_EQ(detailed->ValidTargetCounts().at(Entity(3)), 2);
}

TEST_F(TargetSteps, GroupingsAreChosenByIdentityAndAnswerTheirItemsInChoiceOrder) {
    // The second and third groupings hold the same single item, so telling them apart takes the
    // object itself and not its content.
    auto info = net::JSON::Deserialize<net::EntityGroupingTargetInformation>(
        WithGuids(R"({"validTargets":[{"items":[#1,#2]},{"items":[#3]},{"items":[#3]}],"minimumToSelect":2,)"
                  R"("forced":true,"name":"EntityGroupingTargetInformation"})"));
    const auto grouping =
        SelectionNode::Make<EntityGroupingTargetNode>(factory, info, true, std::weak_ptr<ISelectionRoot>(),
                                                      std::weak_ptr<ISelectionNode>(), net::TargetInformations(), "");
    const auto groups = info->ValidTargets;
    grouping->Select(groups[1]);
    grouping->Select(groups[0]);
    EXPECT_TRUE(grouping->MayAdvance());
    EXPECT_EQ(response(grouping->GetResponse()),
              WithGuids(R"({"entityList":[#3,#1,#2],"name":"EntityListTargetResponse"})"));
    grouping->Unselect(groups[1]);
    // A grouping taken back goes to the end of the available ones, behind the third, and not to
    // its old place.
    EXPECT_EQ(grouping->Available().back(), groups[1]);
    EXPECT_FALSE(grouping->MayAdvance());
    // The third grouping is available at this point, but a copy with equal items is another object
    // and is refused.
    EXPECT_THAT([&] { grouping->Select(std::make_shared<net::Grouping>(*groups[2])); },
                Fails("Attempted to select an entity that was not valid for selection."));
    EXPECT_THAT([&] { grouping->Unselect(groups[2]); },
                Fails("Attempted to unselect an entity that was not previously selected."));

    // Fewer groupings than the minimum are enough once all are chosen; an unforced step needs none.
    const auto groupingOf = [&](const char* json) {
        return SelectionNode::Make<EntityGroupingTargetNode>(
            factory, net::JSON::Deserialize<net::EntityGroupingTargetInformation>(WithGuids(json)), true,
            std::weak_ptr<ISelectionRoot>(), std::weak_ptr<ISelectionNode>(), net::TargetInformations(), "");
    };
    const auto few = groupingOf(R"({"validTargets":[{"items":[#1]},{"items":[#2]}],"minimumToSelect":3,)"
                                R"("forced":true,"name":"EntityGroupingTargetInformation"})");
    // A chosen grouping leaves the available ones, so taking the front twice chooses two different
    // groupings. One of two is not enough for a minimum of 3; both are, as no more exist.
    few->Select(few->Available().front());
    EXPECT_FALSE(few->MayAdvance());
    few->Select(few->Available().front());
    EXPECT_TRUE(few->MayAdvance());
    EXPECT_TRUE(groupingOf(R"({"validTargets":[{"items":[#1]}],"minimumToSelect":1,)"
                           R"("forced":false,"name":"EntityGroupingTargetInformation"})")
                    ->MayAdvance());
}

TEST_F(TargetSteps, TheBoardGamesFactoryAddsTheGroupingStepAndItsRegistrarGivesItToTheSelection) {
    const std::string step =
        R"({"validTargets":[{"items":[#1,#2]}],"minimumToSelect":1,"forced":true,"name":"EntityGroupingTargetInformation"})";
    EXPECT_THAT([&] { node(step); }, Fails("Target Information was of an unsupported type! Target Information: "
                                           "EntityGroupingTargetInformation"));

    // The step lets the registrar hand its factory to the selection before the offer opens. Opened
    // earlier, the offer would meet the plain factory, which refuses the grouping step as shown
    // above.
    selection->sceneObject().AddComponent<SelectionRegistrar>();
    Step();
    Open("SelectionWithTargetsRequired",
         R"({"gameID":#9,"counter":4,"targetMap":{#1:[)" + step + R"(]},"forced":true})");
    const auto pick = std::dynamic_pointer_cast<IEntityListSelection>(selection->CurrentChoice());
    ASSERT_TRUE(pick);
    pick->Select(Entity(1));
    // Entity 1 is only the target of the offer; advancing moves on to the step stored under it in
    // the target map.
    selection->CurrentOffer()->Advance();
    const auto grouping = std::dynamic_pointer_cast<EntityGroupingTargetNode>(selection->CurrentChoice());
    ASSERT_TRUE(grouping);
    EXPECT_EQ(grouping->Kind(), "");
}

}  // namespace
}  // namespace kvr::match
