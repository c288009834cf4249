/*
 * Checks that work piped into WithAnimationParameter keeps an animator flag up while it runs and
 * lets it down when it completes, throws or is stopped.
 */
#include "engine/animation/animator.h"
#include "scripted.h"

namespace kvr::commands {
namespace {

using namespace engine;

class AnimationParameters : public ScriptedTest {
public:
    AnimationParameters() {
        controller.inputs = {{.name = "Visible"}};
        animator->SetController(controller);
    }

    AnimatorController controller;
    Ref<Animator> animator = Add<Animator>();
};

TEST_F(AnimationParameters, TheFlagStaysUpForTheWorkOrTheMinimumWhicheverIsLonger) {
    // The minimum passed below is 3 seconds: 1 second of work is stretched to 3, while 5 seconds
    // already exceed it and end at 5.
    for (const auto [workSeconds, heldSeconds] : {std::pair(1.0F, 3.0F), std::pair(5.0F, 5.0F)}) {
        const float start = Time::Now();
        CommandUtil::Execute(Wait(workSeconds) | WithAnimationParameter(animator, "Visible", true, 3));
        ASSERT_TRUE(StepUntil([&] { return !animator->GetBool("Visible"); }));
        EXPECT_EQ(Time::Now() - start, heldSeconds);
    }
}

TEST_F(AnimationParameters, TheFlagGoesDownWhenTheWorkThrowsOrIsDropped) {
    CommandUtil::Execute(ThrowAfter(1) | WithAnimationParameter(animator, "Visible", true));
    EXPECT_TRUE(animator->GetBool("Visible"));
    // ThrowAfter(1) yields once and throws on this step.
    Step();
    EXPECT_FALSE(animator->GetBool("Visible"));
    EXPECT_EQ(testing::Logged::Take("Jammed"), 1);

    const RoutineHandle dropped = CommandUtil::Execute(Wait(100) | WithAnimationParameter(animator, "Visible", true));
    EXPECT_TRUE(animator->GetBool("Visible"));
    dropped->Stop();
    EXPECT_FALSE(animator->GetBool("Visible"));
}

TEST_F(AnimationParameters, TheOutcomeIsKeptWhenTheAnimatorIsDestroyedMeanwhile) {
    const auto command = Script("work", 3, 7) | WithAnimationParameter(animator, "Visible", true);
    Destroy(animator);
    ASSERT_TRUE(RunToEnd(command));
    // Code 7 was given to Script, and it must come through although the flag no longer has an
    // animator to be lowered on.
    EXPECT_EQ(command->Status().Code, 7);
}

}  // namespace
}  // namespace kvr::commands
