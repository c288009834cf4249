#include <gmock/gmock.h>

#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "playmat/cutscenes/convo.h"
#include "playmat/cutscenes/cutscene.h"
#include "playmat/cutscenes/cutscene_actions.h"
#include "support/logged.h"
#include "support/playmat/board_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;

/// Taps on the board's piles that play cut-scenes, as a tutorial asks for them.
class CutSceneTapsTest : public PlaymatBoardTest {
protected:
    CutSceneTapsTest() {
        DealBoard();
        data::MutableAttributes none;
        mirror->Introduce(Id(1), "Hand", &none);
        mirror->Introduce(Id(2), "Market", &none);
        manager = core::Finder::FindOrThrow<CutSceneManager>();
        manager->vv->OnAnimationSignal.Add(&*manager, [this](std::string signal) { heard.push_back(signal); });
        Step();
    }

    static Ref<ClickAndDragInputHandler> tappable(const Ref<boardview::ContainerView>& pile) {
        return pile->sceneObject().AddComponent<ClickAndDragInputHandler>();
    }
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
    require->interactions = {
        {"Hand", "HandTapped", "tappedHand"}, {"Market", "MarketTapped", "tappedMarket"}, {"Nowhere", "Never", "none"}};
    EXPECT_EQ(require->ToString(),
              "Require Interaction With Units: Hand:tappedHand, Market:tappedMarket, Nowhere:none");
    const RoutineHandle running = commands::CommandUtil::Execute(require->GetCommand());
    EXPECT_EQ(Logged::Take("no view for the pile Nowhere"), 1);
    Step();
    tap(10);
    tap(12);
    EXPECT_FALSE(running->IsDone());
    tap(30);
    ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 0.2F));
    EXPECT_THAT(heard, ElementsAre("HandTapped", "HandTapped", "MarketTapped"));

    Step();
    tap(31);
    EXPECT_EQ(heard.size(), 3U);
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

    tap(31);
    EXPECT_FALSE(lesson->IsDone());
    tap(11);
    ASSERT_TRUE(StepUntil([&] { return lesson->IsDone(); }, 3));
    EXPECT_THAT(heard, ElementsAre("MarketTapped", "HandTapped", "LessonDone"));
    EXPECT_FALSE(speech->ConvoVisible());
}

}  // namespace
}  // namespace kvr::playmat
