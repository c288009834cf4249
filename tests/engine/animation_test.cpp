/*
 * Steps the engine frame by frame and checks what animators and tweens leave behind. The fixture
 * builds a card whose Draw clip moves it, toggles its child and calls Hear on the ear beside the
 * animator, so the ear's list shows which events came and in what order. A frame lasts 1/64 of a
 * second, which makes Step(32) half a second. The tween tests need no clip and mostly use the card
 * as the owner that a tween lives and ends with.
 */
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/time/time.h"
#include "engine/types/type_registry.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using kvr::testing::Logged::Take;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AnimationEar : public Component {
public:
    static void Describe(Type<AnimationEar>& type) { type.Base<Component>().Operation("Hear", &AnimationEar::Hear); }

    void Hear(const std::string& word) {
        heard.push_back(word);
        // The reaction is taken out before it is called, so it runs once, and one that destroys
        // the ear does not destroy the function that is still running.
        if (reaction) std::exchange(reaction, nullptr)();
    }

    std::vector<std::string> heard;
    std::function<void()> reaction;
};

/// Tells the ear of its object each late frame.
class LateEar : public Component {
protected:
    void OnLateFrame() override { GetComponent<AnimationEar>()->heard.push_back("late"); }
};

// The reference is taken by value, so the suspended routine holds its own copy across the frame.
Routine tellNextFrame(Ref<AnimationEar> ear) {
    co_yield NextFrame;
    ear->heard.push_back("routine");
}

class Animation : public kvr::testing::EngineTest {
public:
    Animation() {
        Types::Register<AnimationEar>();
        // Draw's transition has no condition and waits for the clip's end at 1. Its events stand
        // out of time order, so firing them must follow their times and not the list.
        card = Build(R"({"AnimationEar": {}, "children": [{"name": "Glow", "active": false}],
            "Animator": {"controller": {"type": "AnimatorController", "inputs": [["Draw", "Trigger"]], "layers": [{
                "states": [
                    {"name": "Idle", "transitions": [{"to": "Draw", "when": ["Draw"]}]},
                    {"name": "Draw", "transitions": [{"to": "Idle"}],
                     "tracks": [{"field": "Transform.position", "keys": [[0, [0, 0, 0]], [1, [8, 0, 0], "Linear"]]},
                                {"on": "Glow", "field": "active", "keys": [[0, true], [1, false]]}],
                     "events": [[0.75, "Hear", "present"], [0, "Hear", "discard"]]}]}]}}})");
        animator = card->GetComponent<Animator>();
        ear = card->GetComponent<AnimationEar>();
        Step();
    }

    Ref<SceneObject> card;
    Ref<Animator> animator;
    Ref<AnimationEar> ear;
};

TEST_F(Animation, AClipMovesFieldsAndFiresNothingInsideTheSetter) {
    animator->SetBool("Draw", true);
    EXPECT_THAT(ear->heard, IsEmpty());
    Step(32);
    EXPECT_EQ(animator->CurrentStateName(), "Draw");
    // Half of the one-second clip has passed: 8 * 0.5 = 4. The child's key at 1 and the event at
    // 0.75 are still ahead.
    EXPECT_FLOAT_EQ(card->transform().LocalPosition().x, 4);
    EXPECT_TRUE(card->transform().Child(0).sceneObject().ActiveSelf());
    EXPECT_THAT(ear->heard, ElementsAre("discard"));
}

TEST_F(Animation, EventsComeAfterTheRoutinesAndBeforeTheLateFrame) {
    card->AddComponent<LateEar>();
    ear->StartRoutine(tellNextFrame(ear));
    animator->SetTrigger("Draw");
    Step();
    EXPECT_THAT(ear->heard, ElementsAre("routine", "discard", "late"));
}

TEST_F(Animation, LongFramesFireEveryEventInOrderAndKeepATriggerSetByOne) {
    ear->reaction = [&] { animator->SetTrigger("Draw"); };
    // One frame now covers 1000 / 64, about 15.6 seconds, and so runs past both events and back to
    // Idle. The trigger set by the first event is kept while Draw plays and starts it once more
    // within the same frame.
    animator->speed = 1000;
    animator->SetTrigger("Draw");
    Step();
    EXPECT_THAT(ear->heard, ElementsAre("discard", "present", "discard", "present"));
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(Animation, AnIdleAnimatorLeavesItsFieldsAlone) {
    animator->SetTrigger("Draw");
    // The clip has ended by now, so a position written from outside must survive the next frames.
    StepFor(2);
    card->transform().SetLocalPosition({1, 2, 3});
    Step(2);
    EXPECT_EQ(card->transform().LocalPosition(), Vector3(1, 2, 3));
}

TEST_F(Animation, AnEventMayDestroyItsOwnAnimator) {
    ear->reaction = [&] { DestroyImmediate(card); };
    // Both events fall into one frame, so the first destroys the animator while the second is
    // still due.
    animator->speed = 1000;
    animator->SetTrigger("Draw");
    Step(2);
    EXPECT_FALSE(animator);
}

TEST_F(Animation, HidingAnAnimatorDropsItsClipAndItsTriggers) {
    animator->SetTrigger("Draw");
    Step(8);
    // Set while Draw is playing, this trigger is still waiting when the card is hidden. Were it
    // kept, a second "discard" would follow; were the clip kept, "present" would.
    animator->SetTrigger("Draw");
    card->SetActive(false);
    card->SetActive(true);
    StepFor(2);
    EXPECT_THAT(ear->heard, ElementsAre("discard"));
}

TEST_F(Animation, AFlagHoldsALoopWithoutRestartingIt) {
    card = Build(R"({"AnimationEar": {}, "Animator": {"controller": {
        "type": "AnimatorController", "inputs": [["Busy"]], "layers": [{
            "anyState": [{"to": "Spin", "when": ["Busy"]}],
            "states": [{"name": "Rest"},
                       {"name": "Spin", "loop": true, "duration": 1, "events": [[0.5, "Hear", "turn"]],
                        "transitions": [{"to": "Rest", "when": ["!Busy"], "atEnd": true}]}]}]}}})");
    animator = card->GetComponent<Animator>();
    animator->SetBool("Busy", true);
    // Turns come at 0.5 and 1.5. The flag falls at 2.25, but the way out waits for the loop's end
    // at 3, so a third comes at 2.5. A restart on each frame of the held flag would never reach
    // 0.5.
    StepFor(2.25F);
    animator->SetBool("Busy", false);
    StepFor(3);
    // The fixture's ear still belongs to the first card, so the new card's own is asked for.
    EXPECT_THAT(card->GetComponent<AnimationEar>()->heard, ElementsAre("turn", "turn", "turn"));
    EXPECT_EQ(animator->CurrentStateName(), "Rest");
}

TEST_F(Animation, AnAnimatorAtRestWakesForATriggerSetByAnotherLayersEvent) {
    card =
        Build(R"({"Animator": {"controller": {"type": "AnimatorController", "inputs": [["Go", "Trigger"]], "layers": [
        {"states": [{"name": "Wait", "transitions": [{"to": "Went", "when": ["Go"]}]}, {"name": "Went"}]},
        {"states": [{"name": "Signal", "events": [[0, "SetTrigger", "Go"]]}]}]}}})");
    animator = card->GetComponent<Animator>();
    Step(2);
    EXPECT_EQ(animator->CurrentStateName(0), "Went");
}

TEST_F(Animation, AnUnscaledTweenEndsExactlyWhileTheGameIsPaused) {
    Time::SetScale(0);
    // A value outside the tween's range shows that starting it does not call the setter yet.
    Vector2 at(-1);
    int completions = 0;
    const TweenPtr tween = Tween::Between(card, Vector2(0.1F), Vector2(0.7F), {.duration = 0.5F, .unscaledTime = true},
                                          [&](Vector2 value) { at = value; });
    tween->onComplete.Add(card.Get(), [&] { ++completions; });
    EXPECT_EQ(at.x, -1);
    Step(16);
    // Halfway in time the default easing is at three quarters: 0.1 + 0.6 * 0.75 = 0.55.
    EXPECT_FLOAT_EQ(at.x, 0.55F);

    tween->Pause();
    Step(64);
    EXPECT_FALSE(tween->IsDone());
    tween->Resume();
    Step(64);
    // Compared exactly, so the last call must pass the end value without a rounding error.
    EXPECT_EQ(at, Vector2(0.7F));
    EXPECT_EQ(completions, 1);
}

TEST_F(Animation, AtRestATweenThatShowsNothingStillEndsOnTime) {
    const TweenPtr tween = Tween::Start(card, {.duration = 0.3F}, [](float) {});
    // The wait below gives up after a second, so a tween that does not end fails the test instead
    // of hanging it.
    const float start = Time::Unscaled();
    while (!tween->IsDone() && Time::Unscaled() - start < 1) StepAtRest(FrameSeconds);
    EXPECT_NEAR(Time::Unscaled() - start, 0.3F, 1.5F * FrameSeconds);
}

TEST_F(Animation, ATweenEndsWithItsOwnerOrItsFirstFailure) {
    int steps = 0;
    const TweenPtr orphaned =
        Tween::Start(card, {.duration = 1, .phase = TweenPhase::LateFrame}, [&](float) { ++steps; });
    const TweenPtr failing =
        Tween::Start(NewObject(), {.duration = 1}, [](float) { throw Exception("Off the table"); });
    Step();
    DestroyImmediate(card);
    Step(3);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(orphaned->IsDone() && failing->IsDone());
    // Four frames have run, yet the failure is logged once, because the first throw ends the
    // tween.
    EXPECT_EQ(Take("Off the table"), 1);
}

}  // namespace
}  // namespace kvr::engine
