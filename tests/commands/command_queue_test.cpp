/*
 * Checks the queue that runs one command at a time. Enqueue on an idle queue takes the command's
 * first step within the call; later commands wait and start in the frame in which the one before
 * ends. The trace entries give name and frame, which shows both the order and the absence of gaps.
 */
#include "scripted.h"

namespace kvr::commands {
namespace {

using namespace engine;
using ::testing::ElementsAre;
namespace Logged = testing::Logged;

using Queues = ScriptedTest;

// Lets a test switch the pause on and off while commands are waiting.
class PausableQueue final : public CommandQueue {
public:
    bool paused = false;

private:
    bool getIsDequeuePaused() override { return paused; }
};

TEST_F(Queues, TheNextCommandStartsInTheFrameInWhichTheLastEnds) {
    const CommandPtr first = Script("a", 1), second = Script("b", 1);
    for (const CommandPtr& command : {first, second, CommandPtr(Script("c"))}) queue->Enqueue(command);
    EXPECT_TRUE(queue->Contains(first) && queue->Contains(second) && !queue->Contains(nullptr));
    // "a" is already running, so just "b" and "c" are counted, though Contains finds the running
    // one as well.
    EXPECT_EQ(queue->Count(), 2);
    Step(3);
    EXPECT_THAT(trace, ElementsAre("a@0", "a@2", "b@2", "b@3", "c@3"));
    EXPECT_FALSE(queue->Active() || queue->Contains(first));
}

TEST_F(Queues, AFirstStepThatEndsOrThrowsLeavesTheQueueIdle) {
    CommandUtil::Enqueue(Script("a"));
    // The first step runs inside Enqueue, so its exception reaches the caller instead of the log.
    EXPECT_THROW(CommandUtil::Enqueue(ThrowAfter(0)), InvalidOperationException);
    EXPECT_THAT(trace, ElementsAre("a@0"));
    EXPECT_FALSE(queue->Active() || queue->CurrentCommand());
}

TEST_F(Queues, TheWaitYieldedInsideEnqueueIsHonoured) {
    CommandUtil::Enqueue(Yielding(WaitForSeconds{1}) | Then(Script("a")));
    Step(70);
    EXPECT_THAT(trace, ElementsAre("a@65"));
}

TEST_F(Queues, ACommandThatThrowsIsDroppedAndTheQueueGoesOn) {
    CommandUtil::Enqueue(ThrowAfter(1) | Then(Script("never")));
    // This one throws from inside nested yielded sequences, and must be dropped and logged just
    // like the direct throw above.
    CommandUtil::Enqueue(Yielding(Yielding(ThrowAfter(1))) | Then(Script("never")));
    CommandUtil::Enqueue(Script("last"));
    Step(5);
    EXPECT_THAT(trace, ElementsAre("last@3"));
    EXPECT_EQ(Logged::Take("Jammed"), 2);
}

TEST_F(Queues, ACommandEnqueuedByAFirstStepWaitsItsTurn) {
    // The queue must count as busy during this first step, or "inner" would start inside it.
    CommandUtil::Enqueue(AtomicAction([&] { CommandUtil::Enqueue(Script("inner", 1)); }) | Then(Script("outer", 1)));
    Step(3);
    EXPECT_THAT(trace, ElementsAre("outer@0", "outer@2", "inner@2", "inner@3"));
}

TEST_F(Queues, ClearDropsOnlyTheWaitingCommands) {
    queue->Enqueue(Script("a", 1));
    queue->Enqueue(Script("b"));
    queue->Clear();
    Step(4);
    EXPECT_THAT(trace, ElementsAre("a@0", "a@2"));
}

TEST_F(Queues, APauseHoldsBackOnlyTheWaitingCommands) {
    const auto pausable = Add<PausableQueue>();
    pausable->paused = true;
    pausable->Enqueue(Script("a", 1));
    pausable->Enqueue(Script("b"));
    Step(4);
    // "b" is held back, so the queue is active with no current command. "a" started despite the
    // pause because the queue was idle.
    EXPECT_TRUE(pausable->Active() && !pausable->CurrentCommand());
    pausable->paused = false;
    Step();
    EXPECT_THAT(trace, ElementsAre("a@0", "a@2", "b@5"));
}

TEST_F(Queues, BothRunnersLogEachStartOnce) {
    // The flag is set on the executor, yet it covers the queue's starts too.
    executor->LogExecutions = true;
    queue->Enqueue(Script("a", 3));
    queue->Enqueue(Script("b", 3));
    CommandUtil::Execute(Noop());
    Step(10);
    EXPECT_EQ(Logged::Take("Executing: kvr.commands.Scripted."), 2);
    EXPECT_EQ(Logged::Take("Executing: Noop"), 1);
}

TEST_F(Queues, DestroyingTheQueueReleasesThoseWhoWaitForItsCommand) {
    const CommandPtr command = Wait(100);
    queue->Enqueue(command);
    Step();
    DestroyImmediate(queue->sceneObject());
    // The command had 100 seconds to go. Without this, whoever waits for its completion would wait
    // on.
    EXPECT_TRUE(command->Completed());
    EXPECT_THROW(CommandUtil::Enqueue(Noop()), InvalidOperationException);
}

}  // namespace
}  // namespace kvr::commands
