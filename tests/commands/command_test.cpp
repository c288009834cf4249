/*
 * Checks single commands and the ways to combine them: completion and exceptions, lifetime,
 * listings, timing, parallel and asynchronous work. Commands are either stepped by hand with
 * MoveNext, to see one step's result, or given to the executor, which takes the first step at once
 * and the others as the test steps frames. Timing matters throughout, since some commands follow
 * scaled time and others unscaled time, and several tests set the scale to 0 to tell them apart.
 */
#include "commands/await/task_command.h"
#include "commands/base/command_registry.h"
#include "engine/base/scope_guard.h"
#include "scripted.h"

namespace kvr::commands {
namespace {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace Logged = testing::Logged;

using Commands = ScriptedTest;

/// Its guard reads a field, so it must be run before the command's fields are destroyed.
class Guarded final : public Command {
public:
    explicit Guarded(std::vector<std::string>& trace) : trace(trace) {}

private:
    Routine execute() override {
        // The guard lives in the coroutine's frame, and the loop below has no end, so it runs just
        // when that frame is destroyed.
        const ScopeGuard farewell([this] { trace.push_back(words.front()); });
        while (true) co_yield NextFrame;
    }

    std::vector<std::string>& trace;
    std::vector<std::string> words{"released"};
};

TEST_F(Commands, AThrowingStepCompletesTheCommandAndReachesItsCaller) {
    const CommandPtr command = AsCommand(ThrowAfter(0));
    EXPECT_THROW(command->MoveNext(), InvalidOperationException);
    EXPECT_TRUE(command->Started() && command->Completed());
    // After the throw the command is over: another step answers false and does not throw again.
    EXPECT_FALSE(command->MoveNext());
}

TEST_F(Commands, ReadingCurrentTooEarlyIsReportedOnce) {
    const CommandPtr command = Noop();
    EXPECT_TRUE(command->Current().IsNextFrame() && command->Current().IsNextFrame());
    EXPECT_EQ(Logged::Take("Current was called before MoveNext!"), 1);
}

TEST_F(Commands, OnlyAPlainSequenceIsWrapped) {
    const CommandPtr command = ThrowAfter(1) | AsCommand();
    EXPECT_EQ(AsCommand(command), command);
    // A delay of 0 or NAN adds nothing, so the command itself comes back.
    EXPECT_EQ(command | DelayFor(0), command);
    EXPECT_EQ(command | DelayFor(NAN), command);
    EXPECT_THROW((void)AsCommand(nullptr), ArgumentNullException);

    const SequencePtr plain = Yielding(NextFrame);
    // Even without a delay the result must be a command, so a plain sequence is still wrapped.
    const CommandPtr undelayed = plain | DelayFor(-1);
    EXPECT_NE(undelayed, plain);
    EXPECT_TRUE(std::dynamic_pointer_cast<ExecuteEnumerator>(undelayed));
    EXPECT_NE(command | DelayFor(1), command) << "a delay wraps even a command";

    const SequencePtr nothing;
    // Null is refused while the chain is built, not at its first step, where the place of the
    // mistake would be harder to find.
    EXPECT_THROW((void)(nothing | DelayFor(0)), ArgumentNullException);
    EXPECT_THROW((void)(nothing | AsAsync()), ArgumentNullException);
    EXPECT_THROW((void)(nothing | WarningAfter(1, "Slow")), ArgumentNullException);
}

TEST_F(Commands, ACommandOutlivesAStepThatDropsItsLastHolder) {
    CommandPtr holder;
    // The callback drops the last outside reference to its own command and then reads `name`,
    // which lives inside that command. The step must therefore keep the command alive. Forty
    // characters are more than common string implementations store in place, so the text is on the
    // heap.
    holder = AtomicAction([&, name = std::string(40, 'x')] {
        holder = nullptr;
        trace.push_back(name);
    });
    EXPECT_FALSE(holder->MoveNext());
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(Commands, StoppingARoutineReleasesTheCommandsThatItWasStepping) {
    const auto inner = std::make_shared<Guarded>(trace);
    const CommandPtr outer = Serial({inner | Then(Script("never"))}) | WithExceptionHandling();
    // Stopping the routine must reach through every layer to the innermost command, whose loop
    // would not end by itself.
    CommandUtil::Execute(outer)->Stop();
    EXPECT_TRUE(inner->Completed() && outer->Completed());
    EXPECT_THAT(trace, ElementsAre("released"));
}

TEST_F(Commands, InterruptedWorkIsReleasedWhileItsFieldsStand) {
    ASSERT_TRUE(RunToEnd(std::make_shared<Guarded>(trace) | InterruptAfter(0.1F)));
    Step();
    EXPECT_THAT(trace, ElementsAre("released"));
}

TEST_F(Commands, TheRegistryListsLiveCommandsNewestFirst) {
    // `done` ends in its single step and leaves the lists. The wait below that nobody holds is
    // gone at once, so being registered does not keep a command alive.
    const CommandPtr first = Wait(1), running = Wait(1), done = Noop(), last = Wait(1);
    (void)Wait(1);
    running->MoveNext();
    done->MoveNext();
    EXPECT_THAT(CommandRegistry::GetAllCommands(), ElementsAre(last, running, first));
    EXPECT_THAT(CommandRegistry::GetPendingCommands(), ElementsAre(last, first));
    EXPECT_THAT(CommandRegistry::GetRunningCommands(), ElementsAre(running));
}

TEST_F(Commands, ListingsDescribeWhatEachCommandWaitsFor) {
    EXPECT_EQ(CommandExecutor::getPendingCommands(), "Pending Commands:Empty");
    const CommandPtr serial = Serial({Wait(2), Parallel({})});
    CommandUtil::Execute(serial);
    // The serial command shows its first child by its own text and the second as not started. The
    // running wait is then listed again by itself, after the serial command because it was created
    // earlier.
    EXPECT_EQ(CommandExecutor::getExecutingCommands(),
              "Running Commands:\n\nExecuteSerial: (Wait : 2, ExecuteParallel: Not yet executing.)\n\nWait : 2");
    EXPECT_THAT(Until([] { return true; })->ToString(), HasSubstr(" from TestBody"));
}

TEST_F(Commands, ParallelStaggersItsStartsAndOutlastsAChildThatThrows) {
    ASSERT_TRUE(
        RunToEnd(Parallel({Script("a"), ThrowAfter(1), Script("c", 1)}, 4 * FrameSeconds) | DelayFor(FrameSeconds)));
    // The delay puts "a" in frame 1. Starts are 4 frames apart, so the third child begins in frame
    // 1 + 2 * 4 = 9, unaffected by the second one's exception.
    EXPECT_THAT(trace, ElementsAre("a@1", "c@9", "c@10"));
    EXPECT_EQ(Logged::Take("Jammed"), 1);
}

TEST_F(Commands, ParallelReadsItsSourceAtItsFirstStep) {
    std::vector<CommandPtr> commands;
    const CommandPtr parallel = Parallel([&] { return commands; });
    // Filled after the parallel was built; a list read at construction would have been empty.
    commands = {Script("a"), Script("b")};
    EXPECT_FALSE(parallel->MoveNext());
    EXPECT_THAT(trace, ElementsAre("a@0", "b@0"));
}

TEST_F(Commands, WaitRunsOnWhileTimeStandsStillAndDelayForDoesNot) {
    Time::SetScale(0);
    CommandUtil::Execute(Script("delayed") | DelayFor(0.5F));
    CommandUtil::Execute(Wait(1) | Then(Script("waited")));
    Step(128);
    // Wait counts unscaled time and is over after 64 frames. DelayFor counts scaled time, which
    // does not move, so "delayed" is missing even after 128.
    EXPECT_THAT(trace, ElementsAre("waited@64"));
}

TEST_F(Commands, AtRestTimedCommandsStillKeepToTheirTime) {
    const auto spinner = NewObject();
    spinner->SetActive(false);
    struct Row {
        const char* name;
        CommandPtr command;
        std::function<bool()> done;
    };
    bool noted = false;
    const auto note = [&noted] { noted = true; };
    const auto forever = [] { return Until([] { return false; }); };
    // Each row shows its end in its own way: by a flag, by the routine ending, or by the spinner
    // becoming active. The interruption's `done` stays false, so its loop ends through the
    // routine.
    const Row rows[] = {
        {"a wait", Wait(0.8F) | Then(note) | AsCommand(), [&] { return noted; }},
        {"a delay", AtomicAction(note) | DelayFor(0.8F), [&] { return noted; }},
        {"an interruption", forever() | InterruptAfter(0.8F) | AsCommand(), [] { return false; }},
        {"a spinner", forever() | WithActivatedObject(spinner, 0.8F), [&] { return spinner->ActiveSelf(); }},
    };
    for (const Row& row : rows) {
        noted = false;
        const float start = Time::Unscaled();
        const RoutineHandle run = CommandUtil::Execute(row.command);
        while (!run->IsDone() && !row.done() && Time::Unscaled() - start < 2) StepAtRest(FrameSeconds);
        // Resting frames half a second apart would see each some 0.2 s late.
        EXPECT_NEAR(Time::Unscaled() - start, 0.8F, 1.5F * FrameSeconds) << row.name;
        // The spinner's work runs for ever and would otherwise go on into the test's clean-up.
        run->Stop();
    }
}

TEST_F(Commands, AsyncWorkGoesOnAndWaitForSeesItEnd) {
    const auto work = Script("work", 1);
    const auto async = work | AsAsync();
    ASSERT_TRUE(RunToEnd(async | Then(Script("meanwhile")) | Then(commands::WaitFor(work)) | Then(Script("after"))));
    // AsAsync lets the chain go on in the frame in which the work starts. The work ends in frame
    // 1, and WaitFor notices it one frame later, so "after" comes in frame 2.
    EXPECT_THAT(trace, ElementsAre("work@0", "meanwhile@0", "work@1", "after@2"));
    EXPECT_TRUE(async->AsyncCompleted());
}

TEST_F(Commands, ProgressLagsOneStepAndNeverReachesOne) {
    std::vector<float> ticks;
    ASSERT_TRUE(RunToEnd(InverseLerpOverTime(4 * FrameSeconds, [&](float progress) { ticks.push_back(progress); })));
    // Each call reports the progress of the step before, so 0 comes twice and the last value is
    // 0.75. A callback that needs the final value has to set it after the command ends.
    EXPECT_THAT(ticks, ElementsAre(0, 0, 0.25F, 0.5F, 0.75F));
}

TEST_F(Commands, RepeatFiresOncePerPress) {
    bool pressed = false;
    int fired = 0;
    const auto isPressed = [&] { return pressed; };
    // The factory builds a new chain for each round, as a finished one cannot run again. The
    // closing While waits for the release; without it, a press held for two frames would count
    // twice. Here the presses begin at the second and the fifth state.
    const auto routine =
        Start(HigherOrder::Repeat([&] { return Until(isPressed) | Then([&] { ++fired; }) | Then(While(isPressed)); }));
    for (const bool state : {false, true, true, false, true}) {
        pressed = state;
        Step();
    }
    routine->Stop();
    EXPECT_EQ(fired, 2);
}

TEST_F(Commands, OnlySlowWorkIsWarnedOfOnceAtItsLevelInUnscaledTime) {
    // The work waits in unscaled time, while scaled time stands still.
    Time::SetScale(0);
    const struct {
        float seconds;
        bool asError;
        std::vector<LogType> logged;
    } rows[] = {{1, false, {}}, {3, false, {LogType::Warning}}, {3, true, {LogType::Error}}};
    for (const auto& row : rows) {
        ASSERT_TRUE(RunToEnd(Wait(row.seconds) | WarningAfter(2, "Slow", row.asError)));
        std::vector<LogType> logged;
        for (const LogEntry& entry : Logged::TakeAll()) {
            EXPECT_EQ(entry.text, "Slow");
            logged.push_back(entry.type);
        }
        EXPECT_EQ(logged, row.logged) << row.seconds << " " << row.asError;
    }
}

TEST_F(Commands, TheSpinnerShowsFromTheSecondStepToTheEnd) {
    const auto spinner = NewObject();
    spinner->SetActive(false);
    CommandUtil::Execute(Script("work", 2) | WithActivatedObject(spinner));
    // Execute has taken the first step with the spinner still hidden. The second step shows it,
    // and the third ends the work and hides it again.
    for (const bool shown : {false, true, false}) {
        EXPECT_EQ(spinner->ActiveSelf(), shown);
        Step();
    }

    // Its time is scaled: while that stands still, the spinner does not show.
    Time::SetScale(0);
    CommandUtil::Execute(Script("still", 3) | WithActivatedObject(spinner));
    for (int step = 0; step < 4; ++step) {
        EXPECT_FALSE(spinner->ActiveSelf()) << step;
        Step();
    }
}

TEST_F(Commands, ATaskCommandKeepsTheResultOrThrowsTheFailure) {
    const Task<int> task, cancelled;
    const auto command = std::make_shared<TaskCommand<int>>(task);
    // The command stays pending while the task is, and sees the result that is set after it was
    // built.
    EXPECT_TRUE(command->MoveNext());
    task.Complete(7);
    EXPECT_FALSE(command->MoveNext());
    EXPECT_EQ(command->Result(), 7);

    cancelled.Cancel();
    // A cancelled task makes the step throw, so there is no result to read.
    EXPECT_THROW(TaskCommand<int>(cancelled).MoveNext(), OperationCanceledException);
}

}  // namespace
}  // namespace kvr::commands
