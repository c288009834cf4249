/*
 * Checks that the view follows the selection: a factory makes a command for the current node,
 * chosen by the node's kind, and hands over from the old command to the new one through exit and
 * enter phases. The test commands write each phase to a global journal, which the tests compare
 * with the order they expect. Phases take frames, so a test changes the selection, steps until the
 * new command is idle, and then reads the log and the journal. Stepping less on purpose is how the
 * tests reach the moments in the middle of a hand-over.
 */
#include <gmock/gmock.h>

#include "data/lookup/flavored_class_factory.h"
#include "engine/base/global.h"
#include "engine/types/type_registry.h"
#include "match/selection/choice_interfaces.h"
#include "match/selection/selection_node_command_factory.h"
#include "match/selection/target_step_nodes.h"
#include "support/match/selection_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// What the view commands did, in order.
struct Journal {
    std::vector<std::string> lines;
};

// The commands are made by the factory and can't be given a place to write to, so they share one
// global journal.
void note(const std::string& line) {
    engine::Global<Journal>::Get().lines.push_back(line);
}

/// A view command that notes each phase under its name, and idles until it is finished.
class Shown : public SelectionCommand {
protected:
    Shown(std::shared_ptr<SelectionCommand> previous, bool fromCancel, std::string name)
        : SelectionCommand(std::move(previous), fromCancel), name(std::move(name)) {}

    engine::Routine idle() override {
        note(name + " idles");
        while (!Finished()) co_yield engine::NextFrame;
        // The wait is checked once a frame, so this line can follow the exit phase: a normal
        // hand-over notes "play exits" before "play finished".
        note(name + " finished");
    }
    engine::Routine enterFromAdvance() override { return phase(name + " enters"); }
    engine::Routine exitFromAdvance() override { return phase(name + " exits"); }
    engine::Routine enterFromCancel() override { return phase(name + " enters back"); }
    engine::Routine exitFromCancel() override { return phase(name + " exits back"); }

private:
    /// Takes a frame, as a view's animation would.
    static engine::Routine phase(std::string line) {
        // The text is taken by value so that the coroutine owns it. The callers pass a temporary,
        // and a reference to it would dangle once the routine outlives the call.
        note(line);
        co_yield engine::NextFrame;
    }

    std::string name;
};

class ShowPlay final : public Shown {
public:
    // The "Play" flavor matches the `targetType` of the offer. The marked constructor must keep
    // the parameters listed here, as the factory makes the command through it.
    static void Describe(engine::Type<ShowPlay>& type) {
        type.Base<SelectionCommand>()
            .Mark(data::FlavoredClassAttribute{{"Play"}})
            .Mark(data::FlavoredConstructor::Of<ShowPlay, std::shared_ptr<SelectionCommand>, bool>());
    }
    ShowPlay(std::shared_ptr<SelectionCommand> previous, bool fromCancel)
        : Shown(std::move(previous), fromCancel, "play") {}
};

class ShowList final : public Shown {
public:
    // The flavor of a step's command is the step's `name` in the payload, not a target type.
    static void Describe(engine::Type<ShowList>& type) {
        type.Base<SelectionCommand>()
            .Mark(data::FlavoredClassAttribute{{"EntityListTargetInformation"}})
            .Mark(data::FlavoredConstructor::Of<ShowList, std::shared_ptr<SelectionCommand>, bool>());
    }
    ShowList(std::shared_ptr<SelectionCommand> previous, bool fromCancel)
        : Shown(std::move(previous), fromCancel, "list") {}
};

/// A pick of entity 1, whose steps are entity lists of one among entities 2 and 3, in a root of that kind.
std::string pick(int steps, const std::string& kind = "Play") {
    // `pick(2)` puts two equal list steps under entity 1, and `pick(0)` leaves an empty array, so
    // that the root is the whole walk.
    std::string list;
    for (int i = 0; i < steps; ++i) {
        // The separator is made a std::string because two plain character literals can't be joined
        // with `+`.
        list +=
            std::string(i ? "," : "") +
            R"({"validTargets":[#2,#3],"numberToSelect":1,"minimumToSelect":-1,"name":"EntityListTargetInformation"})";
    }
    return R"({"gameID":#9,"counter":4,"targetMap":{#1:[)" + list + R"(]},"targetType":")" + kind + R"("})";
}

/// Shows itself on the way forward only.
class Forward final : public SelectionCommand {
public:
    Forward(std::shared_ptr<SelectionCommand> previous, bool fromCancel)
        : SelectionCommand(std::move(previous), fromCancel) {}
    // Opens the protected cancel phases to the test. This class overrides neither of them, so the
    // call lands in what SelectionCommand does by default.
    engine::Routine back(bool entering) { return entering ? enterFromCancel() : exitFromCancel(); }
    std::vector<std::string> lines;

protected:
    engine::Routine enterFromAdvance() override { return note(&lines, "enters"); }
    engine::Routine exitFromAdvance() override { return note(&lines, "exits"); }

private:
    static engine::Routine note(std::vector<std::string>* lines, std::string line) {
        // There is no yield, so the routine is over after its first step. It writes through a
        // pointer into the command, which therefore has to outlive it.
        lines->push_back(std::move(line));
        co_return;
    }
};

class SelectionViewCommands : public SelectionTest {
protected:
    SelectionViewCommands() {
        // The commands are registered before the factory is added, and the steps after that let it
        // come to rest with the NullSelectionCommand in charge.
        engine::Types::Register<ShowPlay, ShowList>();
        factory = Add<FlavoredSelectionNodeCommandFactory>();
        Step(3);
    }

    ISelectionRoot& walk() const { return *selection->CurrentOffer(); }
    // Fits the root and the list steps; the cast is not checked, so the current choice must be an
    // entity list.
    void choose(int entity) const {
        std::dynamic_pointer_cast<IEntityListSelection>(selection->CurrentChoice())->Select(Entity(entity));
    }
    /// Steps once, then until the command in charge has gone idle.
    void settle() {
        // The first step is needed because the outgoing command may still be idle and would end
        // the wait at once. A failed assertion here leaves this helper but not the calling test.
        Step();
        ASSERT_TRUE(StepUntil([&] { return factory->CurrentCommand()->InIdle; }, 1));
    }
    // Reading empties the journal, so what is noted later starts from nothing.
    static std::vector<std::string> journal() { return std::exchange(engine::Global<Journal>::Get().lines, {}); }
    template <class Command>
    bool inCharge() const {
        return std::dynamic_pointer_cast<Command>(factory->CurrentCommand()) != nullptr;
    }

    engine::Ref<FlavoredSelectionNodeCommandFactory> factory;
};

// The extra StepFor after each settle lets the idle routine begin and note itself. The old command
// has exited and finished before the next one enters. Going from the list back to the root uses
// the "back" phases, but the last Cancel declines the offer, and the root's command then leaves
// through its forward exit.
TEST_F(SelectionViewCommands, EachNodeIsShownByItsKindsCommandAndAStepBackLeavesAndEntersThroughTheCancelPhases) {
    EXPECT_TRUE(inCharge<NullSelectionCommand>());
    EXPECT_FALSE(factory->InSelection());

    Open("SelectionWithTargetsRequired", pick(1));
    Step();
    EXPECT_TRUE(factory->InSelection());
    settle();
    StepFor(0.1F);
    EXPECT_TRUE(inCharge<ShowPlay>());
    EXPECT_EQ(Logged::Take("SelectionNodeCommandFactory: switching from NullSelectionCommand to ShowPlay because Play"),
              1);

    choose(1);
    walk().Advance();
    settle();
    StepFor(0.1F);
    EXPECT_TRUE(inCharge<ShowList>());
    EXPECT_EQ(Logged::Take("switching from ShowPlay to ShowList because EntityListTargetInformation"), 1);

    walk().Cancel();
    settle();
    StepFor(0.1F);
    EXPECT_TRUE(inCharge<ShowPlay>());

    walk().Cancel();
    EXPECT_FALSE(selection->CurrentOffer());
    settle();
    StepFor(0.1F);
    EXPECT_EQ(Logged::Take("switching from ShowPlay to NullSelectionCommand because [null]"), 1);
    EXPECT_FALSE(factory->InSelection());
    EXPECT_THAT(journal(), ElementsAre("play enters", "play idles", "play exits", "play finished", "list enters",
                                       "list idles", "list exits back", "list finished", "play enters back",
                                       "play idles", "play exits", "play finished"));
}

// InSelection is true during the hand-over and turns false once the null command is idle, although
// the offer is still open. Node goes on giving the current choice, so it is the one to ask about
// the node itself.
TEST_F(SelectionViewCommands, ANodeThatNoCommandServesIsShownByNothingAndHoldsNoChoiceInProgress) {
    Open("SelectionWithTargetsRequired", pick(0, "Unserved"));
    Step();
    EXPECT_TRUE(factory->InSelection());
    settle();
    EXPECT_EQ(Logged::Take("switching from NullSelectionCommand to NullSelectionCommand because Unserved"), 1);
    EXPECT_FALSE(factory->InSelection());
    EXPECT_EQ(factory->Node(), selection->CurrentChoice());
}

// After one step ShowPlay is in charge but still entering. Both advances fall into that time, so
// the first list node gets no command: the two switches logged are the one to ShowPlay and the one
// to the last node.
TEST_F(SelectionViewCommands, NodeChangesBeforeTheCommandInChargeIdlesLeadToOneHandOverToTheLatestNode) {
    Open("SelectionWithTargetsRequired", pick(2));
    Step();
    ASSERT_TRUE(inCharge<ShowPlay>());
    ASSERT_FALSE(factory->CurrentCommand()->InIdle);
    choose(1);
    walk().Advance();
    choose(2);
    walk().Advance();
    const SelectionNodePtr last = selection->CurrentChoice();
    settle();
    StepFor(0.1F);

    EXPECT_EQ(Logged::Take("SelectionNodeCommandFactory: switching from"), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<ShowList>(factory->CurrentCommand())->Node(), last);
    // The walk skipped a node, so the command in charge did not come from the parent of the new one.
    EXPECT_THAT(journal(), ElementsAre("play enters", "play exits back", "play idles", "play finished",
                                       "list enters back", "list idles"));
}

// Settle returns as soon as InIdle is set, which is before the idle routine has noted anything.
// Advancing right there, without the StepFor used elsewhere, makes the command exit first, and its
// idle is then left out of the journal.
TEST_F(SelectionViewCommands, ACommandReplacedAsItGoesIdleNeverIdles) {
    Open("SelectionWithTargetsRequired", pick(1));
    settle();
    ASSERT_TRUE(inCharge<ShowPlay>());
    choose(1);
    walk().Advance();
    StepFor(0.1F);

    EXPECT_EQ(Logged::Take("[ShowPlay] command exited! Not idling..."), 1);
    EXPECT_THAT(journal(), ElementsAre("play enters", "play exits", "list enters", "list idles"));
}

// No frame passes between the end and the new offer, so the factory goes straight from ShowPlay to
// another ShowPlay with no null command between them. The new root does not descend from the old
// node, so the hand-over counts as a way back.
TEST_F(SelectionViewCommands, ANewOfferRightAfterTheLastOneTakesOverThroughTheCancelPhases) {
    Open("SelectionWithTargetsRequired", pick(1));
    settle();
    StepFor(0.1F);
    selection->EndOffer();
    Open("SelectionWithTargetsRequired", pick(1));
    settle();
    StepFor(0.1F);

    EXPECT_EQ(Logged::Take("switching from ShowPlay to ShowPlay because Play"), 1);
    EXPECT_THAT(journal(), ElementsAre("play enters", "play idles", "play exits back", "play finished",
                                       "play enters back", "play idles"));
}

TEST_F(SelectionViewCommands, ACommandWithoutPhasesOfItsOwnForTheWayBackTakesThoseOfTheWayForward) {
    const auto forward = std::make_shared<Forward>(nullptr, false);
    for (const bool entering : {true, false}) {
        engine::Routine phase = forward->back(entering);
        // Runs the phase to its end by hand, without an executor.
        while (phase.MoveNext()) {
        }
    }
    EXPECT_THAT(forward->lines, ElementsAre("enters", "exits"));
}

// The command is made with no node and still finds one, because Node looks at the selection at the
// time of the call. The typed form hides the base's, hence the qualified call. At the root it
// gives null, since the root is no EntityListTargetNode, and after the offer ends the command
// counts as cancelled and finished.
TEST_F(SelectionViewCommands, ACommandReadsTheCurrentNodeAndItsTypedFormOnlyANodeOfItsType) {
    struct Typed final : SelectionCommandOf<EntityListTargetNode> {
        Typed() : SelectionCommandOf(nullptr, false) {}
    };
    Open("SelectionWithTargetsRequired", pick(1));
    Typed typed;
    EXPECT_EQ(typed.SelectionCommand::Node(), selection->CurrentChoice());
    EXPECT_FALSE(typed.Node());
    choose(1);
    walk().Advance();
    EXPECT_EQ(typed.Node(), selection->CurrentChoice());
    selection->EndOffer();
    EXPECT_FALSE(typed.SelectionCommand::Node());
    EXPECT_TRUE(typed.Cancelled);
    EXPECT_TRUE(typed.Finished());
}

}  // namespace
}  // namespace kvr::match
