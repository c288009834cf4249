/*
 * Checks when routines, tasks, workers and delayed calls go on, and what becomes of them when they
 * are stopped, fail or lose their engine. The small coroutines at the top write "what@frame" into
 * a shared trace, and each test starts some, steps the engine and compares the trace. Start() runs
 * a routine up to its first real wait, which is why some entries carry frame 0.
 */
#include <functional>
#include <optional>
#include <thread>

#include "engine/base/scope_guard.h"
#include "engine/random/random.h"
#include "engine/routines/main_thread.h"
#include "engine/routines/task.h"
#include "engine/routines/worker.h"
#include "engine/time/time.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using kvr::testing::Logged::Take;
using ::testing::ElementsAre;
using Trace = std::shared_ptr<std::vector<std::string>>;

void note(const Trace& trace, const std::string& what) {
    trace->push_back(what + "@" + std::to_string(Time::FrameCount()));
}

// Parameters are taken by value because the coroutine outlives the call that made it; references
// to temporaries would dangle after the first wait.
Routine waitThenNote(Yield wait, Trace trace, std::string what) {
    co_yield wait;
    note(trace, what);
}

Routine nothing() {
    co_return;
}

Routine throwNextFrame() {
    co_yield NextFrame;
    throw InvalidOperationException("broken");
}

// The guard writes its note however the coroutine ends, while "resumed" appears only if the wait
// was allowed to finish.
Routine guarded(Yield wait, Trace trace) {
    const ScopeGuard guard([&] { note(trace, "guard"); });
    co_yield wait;
    note(trace, "resumed");
}

// The handle exists only once Start() has returned, so it comes through a shared pointer filled
// afterwards. The first yield makes sure it is filled before Stop() is called.
Routine stopItself(std::shared_ptr<RoutineHandle> self, Trace trace) {
    const ScopeGuard guard([&] { note(trace, "guard"); });
    co_yield NextFrame;
    (*self)->Stop();
    note(trace, "rest of the step");
    co_yield NextFrame;
    note(trace, "resumed");
}

Routine waitForYounger(Ref<Component> host, Trace trace) {
    co_yield host->StartRoutine(waitThenNote(NextFrame, trace, "younger"));
    note(trace, "older");
}

Task<int> doubled(Task<int> source) {
    co_return 2 * co_await source;
}

struct Lingerer : Component {
    Routine Report(Trace trace) {
        co_yield WaitForSeconds{0.1F};
        trace->push_back(words);
    }

    std::string words = "still in memory";
};

class RoutineTest : public kvr::testing::EngineTest {
protected:
    Trace trace = std::make_shared<std::vector<std::string>>();
};

TEST_F(RoutineTest, EachKindOfYieldResumesInItsFrame) {
    const RoutineHandle ended = Start(WaitUntil([] { return true; }));
    const SequencePtr finished = nothing();
    while (finished->MoveNext()) {
    }
    Time::SetScale(0.5F);
    // At half speed two scaled frames last four real ones, hence "scaled@4". The real-time wait
    // ignores the scale, and 2.5 frames are over in the third.
    Start(waitThenNote(WaitForSeconds{2 * FrameSeconds}, trace, "scaled"));
    Start(waitThenNote(WaitForRealSeconds{2.5F * FrameSeconds}, trace, "real"));
    Start(waitThenNote(EndOfFrame, trace, "end"));
    Start(waitThenNote(ended, trace, "ended"));
    Start(waitThenNote(finished, trace, "ended sequence"));
    Start(waitThenNote(RoutineHandle(), trace, "absent"));
    Start(waitThenNote(WaitUntil([] { return true; }), trace, "instant"));
    Start(waitThenNote(waitThenNote(NextFrame, trace, "child"), trace, "parent"));
    Step(5);

    EXPECT_THAT(*trace, ElementsAre("instant@0", "ended@1", "ended sequence@1", "absent@1", "child@1", "parent@1",
                                    "end@1", "real@3", "scaled@4"));
}

// The younger routine is started from within the older one and so comes after it; the waiter must
// still go on in that frame, not one later.
TEST_F(RoutineTest, AWaiterGoesOnInTheFrameInWhichAYoungerRoutineEnds) {
    Start(waitForYounger(Add<Component>(), trace));
    Step(2);
    EXPECT_THAT(*trace, ElementsAre("younger@1", "older@1"));
}

TEST_F(RoutineTest, AnExceptionEndsTheWholeRoutineAndReleasesItsWaiters) {
    // Holding the sequence here proves that the failure itself runs the guard at frame 1, not the
    // release of the last pointer.
    const SequencePtr stillHeld = guarded(throwNextFrame(), trace);
    const RoutineHandle failing = Start(stillHeld);
    Start(waitThenNote(failing, trace, "waiter"));
    Step(2);

    EXPECT_THAT(*trace, ElementsAre("guard@1", "waiter@1"));
    EXPECT_TRUE(failing->Failed());
    EXPECT_EQ(Take("InvalidOperationException: broken"), 1);
}

TEST_F(RoutineTest, MayStopItself) {
    const auto self = std::make_shared<RoutineHandle>();
    *self = Start(stopItself(self, trace));
    Step(3);
    // Stop() does not cut the running step short: the code up to the next yield still runs, then
    // the guard, and "resumed" is missing.
    EXPECT_THAT(*trace, ElementsAre("rest of the step@1", "guard@1"));
}

TEST_F(RoutineTest, EndsWithDeactivationButNotWithDisabling) {
    const auto disabled = Add<Component>();
    const auto deactivated = Add<Component>();
    disabled->StartRoutine(waitThenNote(NextFrame, trace, "disabled"));
    deactivated->StartRoutine(guarded(NextFrame, trace));
    disabled->SetEnabled(false);
    // Deactivation ends the routine at once, at frame 0, and activating the object again does not
    // bring it back.
    deactivated->sceneObject().SetActive(false);
    deactivated->sceneObject().SetActive(true);
    Step();
    EXPECT_THAT(*trace, ElementsAre("guard@0", "disabled@1"));
}

TEST_F(RoutineTest, AMemberRoutineKeepsItsComponentsMemory) {
    const auto lingerer = Add<Lingerer>();
    // Started by the test, not by the component, so destroying the component does not stop it.
    // After the wait it reads a member through `this`, which requires that memory to be alive.
    Start(lingerer->Report(trace));
    Destroy(lingerer->sceneObject());
    StepFor(0.2F);
    EXPECT_FALSE(lingerer);
    EXPECT_THAT(*trace, ElementsAre("still in memory"));
}

TEST_F(RoutineTest, TasksAwaitEachOtherAndSuspendOnlyWhenTheyMust) {
    EXPECT_EQ(doubled(Task<int>::FromResult(4)).Result(), 8);

    // Copies of a task share one outcome, so completing `later` reaches the copy that doubled()
    // awaits. `never` stays open, which leaves `dropped` suspended until the test ends.
    const Task<int> later, cancelled, never;
    const Task<int> result = doubled(later), failure = doubled(cancelled), dropped = doubled(never);
    Start(waitThenNote(result, trace, "done"));
    EXPECT_THROW(result.Result(), InvalidOperationException);
    later.Complete(21);
    cancelled.Cancel();
    Step();

    EXPECT_EQ(result.Result(), 42);
    EXPECT_TRUE(failure.IsCanceled());
    EXPECT_THAT(*trace, ElementsAre("done@1"));
}

TEST_F(RoutineTest, WorkersReportOnTheMainThreadAndAreStoppedWithTheEngine) {
    bool onMainThread = false;
    const auto worker = Worker::Start([&](std::stop_token stop) {
        Post([&] { onMainThread = IsMainThread(); });
        while (!stop.stop_requested()) std::this_thread::yield();
    });
    EXPECT_TRUE(WaitFor([&] { return onMainThread; }));
    // The worker loops until it is asked to stop, so IsDone() right after this shows that the
    // restart both asked and waited.
    Restart();
    EXPECT_TRUE(worker->IsDone());
}

TEST_F(RoutineTest, ACancelledDelayDropsItsWorkAtOnce) {
    const auto held = std::make_shared<int>(0);
    std::thread::id ranOn;
    const DelayPtr runs = PostAfterCancellable(0.5F, [held, &ranOn] { ranOn = std::this_thread::get_id(); });
    const DelayPtr cancelled = PostAfterCancellable(0.5F, [held] { *held = 1; });
    std::thread([&] { EXPECT_TRUE(cancelled->Cancel()); }).join();
    EXPECT_FALSE(cancelled->Cancel());
    // Three owners became two: the test and the closure of `runs`. The cancelled closure was
    // released by Cancel(), not when its half second was up.
    EXPECT_EQ(held.use_count(), 2);
    StepFor(0.4F);
    EXPECT_TRUE(runs->IsPending());
    StepFor(0.2F);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(*held, 0);
    EXPECT_FALSE(runs->IsPending());
    EXPECT_FALSE(runs->Cancel());

    const DelayPtr dropped = PostAfterCancellable(1, [held] {});
    Restart();
    EXPECT_FALSE(dropped->Cancel());
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(RoutineTest, AFrameHandlersDeadlineIsDueOnItsOwnClockUntilTheNextFrameBegins) {
    struct Row {
        const char* name;
        float scale;
        std::function<void()> ask;
        std::optional<float> due;
    };
    // `due` is in real seconds: one scaled second at scale 0.5 takes 2. At scale 0 it would never
    // come, so there is no value, and a moment already passed gives 0, not a negative number.
    const Row rows[] = {
        {"scaled", 0.5F, [] { Time::WakeAt(Time::Now() + 1); }, 2},
        {"scaled, while time stands still", 0, [] { Time::WakeAt(Time::Now() + 1); }, std::nullopt},
        {"unscaled", 0.5F, [] { Time::WakeAtUnscaled(Time::Unscaled() + 0.5F); }, 0.5F},
        {"real", 1, [] { Time::WakeIn(0.25F); }, 0.25F},
        {"passed", 1, [] { Time::WakeAt(Time::Now() - 1); }, 0},
        {"the soonest of two", 1, [] { Time::WakeIn(0.25F), Time::WakeAtUnscaled(Time::Unscaled() + 0.1F); }, 0.1F},
    };
    StepFor(1);
    ASSERT_EQ(runningEngine->SecondsUntilDue(), std::nullopt);
    for (const Row& row : rows) {
        Time::SetScale(row.scale);
        row.ask();
        const std::optional<float> due = runningEngine->SecondsUntilDue();
        ASSERT_EQ(due.has_value(), row.due.has_value()) << row.name;
        if (due) EXPECT_NEAR(*due, *row.due, 1e-3F) << row.name;
        Step();
        EXPECT_EQ(runningEngine->SecondsUntilDue(), std::nullopt) << row.name;
    }
}

TEST(SeededRandomTest, ASeedAlwaysGivesTheSameNumbers) {
    SeededRandom random(42);
    // Braces fix the order of the four draws from left to right, and each depends on those before
    // it. The outer parentheses keep the macro from splitting at the commas.
    EXPECT_THAT((std::array{random.Next(), random.Next(100), random.Next(-5, 5), random.Next(0)}),
                ElementsAre(1436392141, 21, -5, 0));
}

}  // namespace
}  // namespace kvr::engine
