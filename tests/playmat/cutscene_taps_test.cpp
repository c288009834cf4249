/*
 * Clicks on the board's piles play cut-scenes here, and cut-scene steps wait for those clicks or
 * set hints pile by pile. The first fixture deals a board, names two piles "Hand" and "Market",
 * and logs the cut-scene manager's signals in the order they come. A test makes a pile tappable,
 * runs a step's command, taps pieces by number and steps frames until the command's handle is
 * done. The second fixture builds on the first and hangs noting hinters under both piles, so that
 * the order and time of hints can be read back.
 */
#include <gmock/gmock.h>

#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "engine/types/type_registry.h"
#include "playmat/cutscenes/convo.h"
#include "playmat/cutscenes/cutscene.h"
#include "playmat/cutscenes/cutscene_actions.h"
#include "playmat/hints/hints.h"
#include "support/logged.h"
#include "support/playmat/board_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;

/// Notes each hint that it is given, with the time.
class NotingHinter : public Hinter {
public:
    static void Describe(Type<NotingHinter>& type) { type.Base<Hinter>(); }

    // Both lists grow together, so an index in one belongs to the same hint in the other. Strong
    // tutorial hints that are switched on read "Tutorial:Strong:on".
    void SetHint(const std::string& flavor, const std::string& strength, bool value) override {
        given.push_back(flavor + ":" + strength + ":" + (value ? "on" : "off"));
        at.push_back(Time::Now());
    }

    std::vector<std::string> given;
    std::vector<float> at;
};

/// Taps on the board's piles that play cut-scenes, as a tutorial asks for them.
class CutSceneTapsTest : public PlaymatBoardTest {
protected:
    // The type is registered before a component of it is added, and the board is dealt before the
    // cut-scene manager is looked up. The last step gives what was added a frame before a test
    // acts.
    CutSceneTapsTest() {
        Types::Register<NotingHinter>();
        DealBoard();
        if (!core::Finder::TryFind<HintManager>()) Add<HintManager>();
        data::MutableAttributes none;
        // The steps under test find their piles by these names.
        mirror->Introduce(Id(1), "Hand", &none);
        mirror->Introduce(Id(2), "Market", &none);
        manager = core::Finder::FindOrThrow<CutSceneManager>();
        manager->vv->OnAnimationSignal.Add(&*manager, [this](std::string signal) { heard.push_back(signal); });
        Step();
    }

    // Taps land on pieces, while the handler sits on the pile's own object.
    static Ref<ClickAndDragInputHandler> tappable(const Ref<boardview::ContainerView>& pile) {
        return pile->sceneObject().AddComponent<ClickAndDragInputHandler>();
    }
    // The two frames let the click play its cut-scene, so its signal is already logged when the
    // test goes on.
    void tap(int piece) {
        user.Click(ScreenPointOf(piece));
        Step(2);
    }

    Ref<CutSceneManager> manager;
    std::vector<std::string> heard;
};

TEST_F(CutSceneTapsTest, AClickOnAPieceViewPlaysItsCutSceneEachTime) {
    tappable(hand);
    hand->sceneObject().AddComponent<ShowCutSceneOnClick>()->cutSceneKey = "tappedHand";
    Step();
    tap(10);
    tap(11);
    EXPECT_THAT(heard, ElementsAre("HandTapped", "HandTapped"));
}

TEST_F(CutSceneTapsTest, RequiredTapsOnTwoPilesEndTheStepAndTheirCutScenesGoWithIt) {
    tappable(hand);
    tappable(market);
    const Ref<CutSceneRequireInteractionWithUnits> require =
        NewObject("Steps")->AddComponent<CutSceneRequireInteractionWithUnits>();
    // An entry holds the pile's path, the signal to wait for and the key of the cut-scene that a
    // tap plays. The text below shows the path and the key but leaves out the signal.
    require->interactions = {{"Hand", "HandTapped", "tappedHand"}, {"Market", "MarketTapped", "tappedMarket"}};
    EXPECT_EQ(require->ToString(), "Require Interaction With Units: Hand:tappedHand, Market:tappedMarket");
    const RoutineHandle running = commands::CommandUtil::Execute(require->GetCommand());
    Step();
    tap(10);
    // Piece 12 is in the hand too. The hand's own wait is already met, so this tap plays its
    // cut-scene again but does not stand in for the market's.
    tap(12);
    EXPECT_FALSE(running->IsDone());
    tap(30);
    ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 0.2F));
    EXPECT_THAT(heard, ElementsAre("HandTapped", "HandTapped", "MarketTapped"));

    // One more frame after the end, and a tap on the market plays nothing: the log stays at three
    // signals.
    Step();
    tap(31);
    EXPECT_EQ(heard.size(), 3U);
    EXPECT_FALSE(market->GetComponent<ShowCutSceneOnClick>());
}

TEST_F(CutSceneTapsTest, TwoPilesWaitingForOneSignalEndOnItsFirstEmissionAndAPileThatIsNotThereFails) {
    tappable(hand);
    tappable(market);
    const Ref<CutSceneRequireInteractionWithUnits> require =
        NewObject("Steps")->AddComponent<CutSceneRequireInteractionWithUnits>();
    // Both entries wait for the same signal, so a single tap on the hand meets them both and the
    // market needs none.
    require->interactions = {{"Hand", "HandTapped", "tappedHand"}, {"Market", "HandTapped", "tappedMarket"}};
    const RoutineHandle running = commands::CommandUtil::Execute(require->GetCommand());
    Step();
    tap(10);
    ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 0.2F));
    Step();

    // The bad path comes last, after two good ones. The command is done without a frame passing,
    // and neither good pile keeps a click component.
    require->interactions.push_back({"Nowhere", "Never", "none"});
    const RoutineHandle failing = commands::CommandUtil::Execute(require->GetCommand());
    EXPECT_TRUE(failing->IsDone());
    EXPECT_EQ(Logged::Take("No pile at Nowhere"), 1);
    EXPECT_FALSE(hand->GetComponent<ShowCutSceneOnClick>());
    EXPECT_FALSE(market->GetComponent<ShowCutSceneOnClick>());
}

TEST_F(CutSceneTapsTest, TheLessonMovesTheCameraSpeaksAndWaitsForTapsOnBothPiles) {
    tappable(hand);
    tappable(market);
    const Ref<EnvironmentCameraManager> camera = core::Finder::FindOrThrow<EnvironmentCameraManager>();
    const Ref<ConvoRenderer> speech = core::Finder::FindOrThrow<ConvoRenderer>();
    const Vector3 start = camera->CamT().Position();
    const RoutineHandle lesson = commands::CommandUtil::Execute(manager->PlayCutScene("lesson", nullptr));
    ASSERT_TRUE(
        StepUntil([&] { return camera->CurrentPosition()->positionID == "Market" && speech->ConvoVisible(); }, 3));
    EXPECT_EQ(speech->label->Text(), "playmat.lesson.tap");
    ASSERT_TRUE(StepUntil([&] { return Magnitude(camera->CamT().Position() - start) < 0.01F; }, 3));

    // The market goes first here, though the hand was listed first in the tests above: the order
    // of the taps is free, but one alone does not end the lesson.
    tap(31);
    EXPECT_FALSE(lesson->IsDone());
    tap(11);
    ASSERT_TRUE(StepUntil([&] { return lesson->IsDone(); }, 3));
    EXPECT_THAT(heard, ElementsAre("MarketTapped", "HandTapped", "LessonDone"));
    EXPECT_FALSE(speech->ConvoVisible());
}

/// Notes the hints it is asked to set instead of setting them.
class NotedHints : public CutSceneSetHintsOnUnits {
public:
    std::vector<float> noted;

protected:
    // Without a call to the base method no hinter hears of the hint; only the time is kept.
    void setHint(const data::EntityPtr& /*entity*/, bool /*value*/) override { noted.push_back(Time::Now()); }
};

class CutSceneHintsTest : public CutSceneTapsTest {
protected:
    CutSceneHintsTest() {
        handHints = hinterOn(hand);
        marketHints = hinterOn(market);
        hints = NewObject("Steps")->AddComponent<CutSceneSetHintsOnUnits>();
        // The middle path names no pile, so the tests can tell a skipped path from one that costs
        // time.
        hints->unitPaths = {"Hand", "Nowhere", "Market"};
        hints->hintFlavor = "Tutorial";
        hints->hintStrength = HintManager::Strong;
        hints->hintValue = true;
    }
    // The hinter sits on a child of the pile, not on the pile itself. It gets two frames before a
    // test sets hints.
    Ref<NotingHinter> hinterOn(const Ref<boardview::ContainerView>& pile) {
        const Ref<SceneObject> holder = NewObject("Hints");
        holder->transform().SetParent(&pile->transform());
        const Ref<NotingHinter> hinter = holder->AddComponent<NotingHinter>();
        Step(2);
        return hinter;
    }

    Ref<NotingHinter> handHints;
    Ref<NotingHinter> marketHints;
    Ref<CutSceneSetHintsOnUnits> hints;
};

TEST_F(CutSceneHintsTest, HintsGoOnePileAfterAnotherAndPassOverAPathThatNamesNone) {
    EXPECT_EQ(hints->ToString(), "Set Hint on units: Hand, Nowhere, Market : Tutorial : True");
    const float start = Time::Now();
    const RoutineHandle running = commands::CommandUtil::Execute(hints->GetCommand());
    ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 2));
    EXPECT_THAT(handHints->given, ElementsAre("Tutorial:Strong:on"));
    EXPECT_THAT(marketHints->given, ElementsAre("Tutorial:Strong:on"));
    EXPECT_NEAR(marketHints->at[0] - handHints->at[0], 0.3F + FrameSeconds, 0.02F);
    // Two found piles at about 0.3 seconds each make 0.6. A wait for "Nowhere" as well would make
    // 0.9, beyond the tolerance.
    EXPECT_NEAR(Time::Now() - start, 0.6F, 0.1F);
}

TEST_F(CutSceneHintsTest, AnEndSignalDuringTheSettingInterruptsItAndClearsEveryPile) {
    hints->EndSignal = "Done";
    const RoutineHandle running = commands::CommandUtil::Execute(hints->GetCommand());
    ASSERT_TRUE(StepUntil([&] { return !handHints->given.empty(); }, 1));
    // The signal falls between the two piles: the hand has its hint and the market does not.
    manager->vv->AnimationSignal("Done");
    ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 1));
    // Clearing may outlast the command, so it is waited for separately. The market gets an "off"
    // without ever having had an "on".
    ASSERT_TRUE(StepUntil([&] { return marketHints->given.size() == 1; }, 2));
    EXPECT_THAT(handHints->given, ElementsAre("Tutorial:Strong:on", "Tutorial:Strong:off"));
    EXPECT_THAT(marketHints->given, ElementsAre("Tutorial:Strong:off"));
}

TEST_F(CutSceneHintsTest, WithoutAStaggerEachFoundPileTakesOneFrameAndASubclassSetsTheHints) {
    const Ref<NotedHints> noted = NewObject("Noted")->AddComponent<NotedHints>();
    noted->unitPaths = hints->unitPaths;
    noted->stagger = 0;
    const RoutineHandle running = commands::CommandUtil::Execute(noted->GetCommand());
    ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 1));
    // Two entries for three paths: the one without a pile is not passed to the method.
    ASSERT_EQ(noted->noted.size(), 2U);
    EXPECT_NEAR(noted->noted[1] - noted->noted[0], FrameSeconds, 1e-4F);
    EXPECT_TRUE(handHints->given.empty());
}

}  // namespace
}  // namespace kvr::playmat
