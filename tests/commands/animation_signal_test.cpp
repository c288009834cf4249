/*
 * Checks what ends a wait on a signal: a raise of its own name, any raise when it has no name, or
 * the component's destruction.
 */
#include "commands/animation/animation_signal.h"

#include "support/commands/command_test.h"

namespace kvr::commands {
namespace {

using AnimationSignals = testing::CommandTest;

TEST_F(AnimationSignals, AWaitEndsOnItsOwnSignalWhichStaysRaisedUntilDisabled) {
    const auto signal = Add<AnimationSignal>();
    const auto named = signal->WaitForSignal("Unblock"), any = signal->WaitForSignal();
    // The unnamed wait takes whichever signal comes, while the named one stays pending until
    // "Unblock".
    signal->RaiseSignal("Other");
    Step();
    EXPECT_TRUE(any->IsDone() && !named->IsDone() && signal->IsWaiting("Unblock"));

    signal->RaiseSignal("Unblock");
    Step();
    EXPECT_TRUE(named->IsDone() && !signal->IsWaiting("Unblock"));
    // A wait made after the raise is done without a step, until disabling clears the signal.
    EXPECT_TRUE(signal->WaitForSignal("Unblock")->IsDone());

    signal->SetEnabled(false);
    EXPECT_FALSE(signal->WaitForSignal("Unblock")->IsDone());
}

TEST_F(AnimationSignals, AWaitEndsWhenTheComponentIsDestroyed) {
    const auto signal = Add<AnimationSignal>();
    const auto wait = signal->WaitForSignal("Unblock");
    engine::Destroy(signal);
    Step(2);
    EXPECT_TRUE(wait->IsDone());
}

}  // namespace
}  // namespace kvr::commands
