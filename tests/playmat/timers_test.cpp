/*
 * Runs turn timers against simulated time and checks when the ring appears, how it drains and what
 * ends it. display and hide go through the same commands as the server's messages; some tests call
 * StartTimer and EndTimer directly to choose the start time or an unusual wait. One display starts
 * both the turn ring and the dialog's ring. The latter also counts the demands for it and is
 * visible only while that count is above zero.
 */
#include <gmock/gmock.h>

#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "playmat/timers/turn_timers.h"
#include "support/playmat/playmat_test.h"
#include "ui/dialogs/dialog_renderer.h"
#include "ui/pools/pool_manager.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

// Two unequal ids, so that a hide can name a timer other than the running one.
const core::TimerID First = core::TimerID::CreateID("6f1c1a52-0000-4000-8000-000000000001");
const core::TimerID Second = core::TimerID::CreateID("6f1c1a52-0000-4000-8000-000000000002");

class TimersTest : public PlaymatTest {
protected:
    TimersTest() {
        LoadScene();
        ring = At<AnimateTimer>("TimerLayer/Timers/TurnRing");
        onDemand = At<OnDemandAnimateTimer>("TimerLayer/Timers/TimerDialog/Ring");
        dialog = At<ui::DialogRenderer>("TimerLayer/Timers/TimerDialog");
    }

    // Starting a timer does not wait for it to run out: the command must be done on return. An
    // empty id is a value of its own and not a wildcard.
    void display(std::optional<core::TimerID> id, int wait) {
        auto message = std::make_shared<net::DisplayTimer>();
        message->TimerID = id;
        message->WaitTime = wait;
        const RoutineHandle run = commands::CommandUtil::Execute(DisplayTimerCommand::FromMessage(message));
        EXPECT_TRUE(run->IsDone());
    }
    void hide(std::optional<core::TimerID> id) {
        auto message = std::make_shared<net::HideTimer>();
        message->TimerID = id;
        commands::CommandUtil::Execute(HideTimerCommand::FromMessage(message));
    }
    bool shown() const { return ring->timerAnimator->GetBool("Visible"); }
    float fill() const { return ring->timerImage->fillAmount; }

    Ref<AnimateTimer> ring;
    Ref<OnDemandAnimateTimer> onDemand;
    Ref<ui::DialogRenderer> dialog;
};

TEST_F(TimersTest, AThirtySecondRingHidesUntilTwoThirdsAndDrainsToTheEnd) {
    display(First, 30);
    // 19.8 is 0.66 of the 30 seconds. The ring stays hidden that long and then drains from full to
    // empty over the remaining 10.2.
    EXPECT_FLOAT_EQ(ring->Buffer(), 19.8F);
    StepFor(19.7F);
    EXPECT_FALSE(shown());
    StepFor(0.2F);
    EXPECT_TRUE(shown());
    EXPECT_GT(fill(), 0.98F);
    // Now 19.7 + 0.2 + 5.1 = 25 seconds have passed. Five of the 10.2 visible seconds are left, a
    // fill of about 0.49.
    StepFor(5.1F);
    EXPECT_NEAR(fill(), 0.5F, 0.02F);
    StepFor(5);
    EXPECT_FALSE(shown());
    EXPECT_EQ(ring->WaitTime, 0);
    // Running out clears the wait and hides the ring, but the component goes on running.
    EXPECT_TRUE(ring->Running());
}

TEST_F(TimersTest, ARingThatTheSceneLeftDisabledIsWokenByItsTimer) {
    ring->SetEnabled(false);
    display(First, 30);
    EXPECT_TRUE(ring->Enabled());
    StepFor(20);
    EXPECT_TRUE(shown());
    StepFor(10.1F);
    EXPECT_FALSE(shown());
    EXPECT_EQ(ring->WaitTime, 0);
}

TEST_F(TimersTest, AtRestTheRingStillShowsOnTime) {
    display(First, 30);
    // The loop gives up at 21 seconds, beyond the expected 19.8, so a ring that never shows fails
    // the comparison instead of hanging the test. The tolerance is one frame, the finest step at
    // which the change can be seen.
    const float start = Time::Unscaled();
    while (!shown() && Time::Unscaled() - start < 21) StepAtRest(FrameSeconds);
    EXPECT_NEAR(Time::Unscaled() - start, ring->Buffer(), FrameSeconds);
}

TEST_F(TimersTest, ShortAndOddWaitsNeverShowTheRing) {
    struct Case {
        float wait;
        bool endsByItself;
    };
    for (const Case& row : {Case{10, true}, Case{15, true}, Case{0.5F, false}, Case{0, false}, Case{-5, false}}) {
        ring->StartTimer(First, row.wait, Time::UtcMilliseconds());
        bool everShown = false;
        for (int frame = 0; frame < 17 * 64; ++frame) {
            Step();
            everShown = everShown || shown();
        }
        EXPECT_FALSE(everShown) << row.wait;
        // Waits of 10 and 15 seconds run out within these frames and a wait of 0 is clear from the
        // start. The waits of 0.5 and -5 stay set until EndTimer, which also has to accept timers
        // that have already ended.
        EXPECT_EQ(ring->WaitTime == 0, row.endsByItself || row.wait == 0) << row.wait;
        ring->EndTimer(First);
        EXPECT_EQ(ring->WaitTime, 0) << row.wait;
    }
}

TEST_F(TimersTest, TheLongestWaitDrainsWithoutOverflow) {
    // The wait is the largest int, about 2,147 million seconds, and the start lies 2,000 million
    // seconds back. In milliseconds both are far beyond 32 bits, yet the fill has to stay between
    // 0 and 1.
    ring->StartTimer(First, static_cast<float>(std::numeric_limits<int>::max()),
                     Time::UtcMilliseconds() - 2'000'000'000'000);
    Step();
    EXPECT_TRUE(shown());
    EXPECT_GE(fill(), 0);
    EXPECT_LE(fill(), 1);
}

TEST_F(TimersTest, AHideOfAnOlderTimerLeavesTheNewerOne) {
    display(First, 30);
    display(std::nullopt, 30);  // an absent id is held as such
    StepFor(1);
    // The running timer was started without an id. Neither First nor Second equals that, so only
    // the hide without an id ends it.
    hide(First);
    EXPECT_EQ(ring->WaitTime, 30);
    hide(Second);
    EXPECT_EQ(ring->WaitTime, 30);
    hide(std::nullopt);
    EXPECT_EQ(ring->WaitTime, 0);
}

TEST_F(TimersTest, TheDialogRingShowsWhileAnOpenExpandedDialogAsksForIt) {
    const Ref<CanvasGroup> holder = onDemand->timerContainer;
    EXPECT_FALSE(holder->sceneObject().ActiveSelf());
    display(First, 30);

    dialog->GetViewModel()->SetIsShowing(true);
    dialog->GetViewModel()->SetIsCollapsed(true);
    Step(2);
    EXPECT_FALSE(holder->sceneObject().ActiveSelf());
    dialog->GetViewModel()->SetIsCollapsed(false);
    Step(2);
    EXPECT_TRUE(holder->sceneObject().ActiveSelf());
    EXPECT_EQ(onDemand->ModalsNeedingTimer(), 1);
    // The dialog changes and comes back within a frame: it still asks once.
    dialog->GetViewModel()->SetIsCollapsed(true);
    dialog->GetViewModel()->SetIsCollapsed(false);
    Step(2);
    EXPECT_EQ(onDemand->ModalsNeedingTimer(), 1);
    EXPECT_EQ(onDemand->WaitTime, 30);  // the display started it too, and asking kept it
    display(Second, 30);                // a new timer leaves the dialogs' demand as it was
    EXPECT_TRUE(holder->sceneObject().ActiveSelf());

    holder->alpha = 1;
    // This adds a demand beside the dialog's. When the dialog closes, one is left and the ring
    // stays.
    onDemand->ToggleTimer(true);
    EXPECT_EQ(holder->alpha, 1) << "a ring that shows already does not fade in again";
    dialog->GetViewModel()->SetIsShowing(false);
    Step(2);
    EXPECT_TRUE(holder->sceneObject().ActiveSelf());
    onDemand->ToggleTimer(false);
    // One release too many: the count stops at 0 and does not become negative, which would swallow
    // the next demand.
    onDemand->ToggleTimer(false);
    EXPECT_EQ(onDemand->ModalsNeedingTimer(), 0);
    EXPECT_FALSE(holder->sceneObject().ActiveSelf());
}

TEST_F(TimersTest, ATimerAfterAnEndedOneKeepsTheDialogsDemandForTheRing) {
    const Ref<CanvasGroup> holder = onDemand->timerContainer;
    display(First, 30);
    dialog->GetViewModel()->SetIsShowing(true);
    Step(2);
    ASSERT_EQ(onDemand->ModalsNeedingTimer(), 1);
    ASSERT_TRUE(holder->sceneObject().ActiveSelf());

    hide(First);
    Step();
    EXPECT_EQ(onDemand->WaitTime, 0);
    // The dialog stayed open and does not ask again. Its earlier demand must outlive the ended
    // timer, or the new one would run unseen.
    display(Second, 30);
    Step(2);
    EXPECT_EQ(onDemand->WaitTime, 30);
    EXPECT_EQ(onDemand->ModalsNeedingTimer(), 1);
    EXPECT_TRUE(holder->sceneObject().ActiveSelf());

    dialog->GetViewModel()->SetIsShowing(false);
    Step(2);
    EXPECT_EQ(onDemand->ModalsNeedingTimer(), 0);
    EXPECT_FALSE(holder->sceneObject().ActiveSelf());
}

TEST_F(TimersTest, DespawningThePieceViewEndsItsTimer) {
    const Ref<SceneObject> piece =
        Build(R"({"PoolableItem": {}, "EntityView": {}, "children": [{"name": "Ring", "AnimateTimer": {}}]})");
    const Ref<ui::PoolManager> pools = core::Finder::FindOrThrow<ui::PoolManager>();
    const Ref<ui::PoolableItem> spawned = pools->Spawn(piece->GetComponent<ui::PoolableItem>());
    // The search includes inactive objects, so the ring is found whether or not it is showing.
    const Ref<AnimateTimer> timer = spawned->sceneObject().GetComponentInChildren<AnimateTimer>(Inactive::Include);
    timer->StartTimer(First, 30, Time::UtcMilliseconds());
    spawned->Despawn();
    EXPECT_EQ(timer->WaitTime, 0);
    // Ending the timer again after the despawn changes nothing.
    timer->EndTimer(First);
    EXPECT_EQ(timer->WaitTime, 0);
}

}  // namespace
}  // namespace kvr::playmat
