/*
 * Checks how sequences and commands joined with `|` run, and which status the finished chain
 * reports. Scripts write entries such as "a@1" to a shared trace, the name followed by the frame
 * of the step, so one comparison covers order and timing. Some tests call MoveNext by hand to show
 * that a continuation costs no extra step; others use a runner, where yielded sequences and thrown
 * exceptions are dealt with too. In the statuses, 0 is success, -1 an exception, -2 an
 * interruption, and other codes come from the scripts or validations.
 */
#include "commands/base/command_registry.h"
#include "scripted.h"

namespace kvr::commands {
namespace {

using namespace engine;
using core::ErrorInfo;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
namespace Logged = testing::Logged;

class Chains : public ScriptedTest {
public:
    int OutcomeOf(const FailablePtr& chain) {
        // EXPECT rather than ASSERT, because ASSERT can be used only in functions that return
        // void. The code is still returned when the run fails.
        EXPECT_TRUE(RunToEnd(chain));
        return chain->Status().Code;
    }

    // The text is copied into the callback, which may run long after this call. Its entry carries
    // no frame number, unlike those of a script.
    auto Note(std::string text) {
        return [this, text] { trace.push_back(text); };
    }
};

// Counts how often it is told of an interruption. The long wait keeps it from ending by itself.
class Listening final : public Command, public IReceivesInterrupt {
public:
    void Interrupted() override { ++told; }

    int told = 0;

private:
    Routine execute() override { return stepThrough(Wait(100)); }
};

/// Interrupts the command that wraps it, and then goes on with the rest of its first step.
class InterruptingItself final : public Command {
public:
    explicit InterruptingItself(Routine rest) : rest(std::move(rest)) {}

    // Weak, because the wrapper owns this command and a shared pointer back would keep both alive
    // for ever. It must be set before the first step, since execute() locks it without a check.
    std::weak_ptr<InterruptableCommand> wrapper;

private:
    Routine execute() override {
        wrapper.lock()->Interrupt();
        // A member is not moved implicitly on return, so the move is spelled out. It leaves `rest`
        // empty, so the command can run just once.
        return std::move(rest);
    }

    Routine rest;
};

TEST_F(Chains, ThenLosesNoStepAndHandsOnTheFinishedReceiver) {
    // The first continuation is a generator: it receives the finished script and returns the next
    // work. Then(nullptr) adds nothing and does not break the chain.
    const SequencePtr chain = Script("a", 1) | Then([&](Scripted& done) { return Script("after " + done.Name(), 1); }) |
                              Then(Script("b")) | Then(nullptr) | Then(Note("end"));
    EXPECT_THAT(trace, IsEmpty());
    ASSERT_TRUE(RunToEnd(chain));
    // Each continuation starts in the frame in which the one before it ends: "a" ends in frame 1,
    // and "after a" starts there.
    EXPECT_THAT(trace, ElementsAre("a@0", "a@1", "after a@1", "after a@2", "b@2", "end"));
}

TEST_F(Chains, OnlyTheChosenBranchRuns) {
    const auto isA = [](const std::shared_ptr<Scripted>& done) { return done->Name() == "a"; };
    for (const char* name : {"a", "b"}) {
        ASSERT_TRUE(RunToEnd(Script(name) | Then(isA, Note("if"))));
        ASSERT_TRUE(RunToEnd(Script(name) | ThenEither(isA, Script("yes"), Note("no"))));
    }
    // For "b" the first chain has no other branch, so it leaves a lone "b@0"; the second adds
    // "no".
    EXPECT_THAT(trace, ElementsAre("a@0", "if", "a@0", "yes@0", "b@0", "b@0", "no"));
}

TEST_F(Chains, EachFormOfThenEitherStepsTheChosenBranchInTheStepInWhichTheReceiverEnds) {
    const auto isA = [](Scripted& done) { return done.Name() == "a"; };
    const auto made = [&](const char* branch) {
        return [=, this](Scripted& done) { return Script(branch + done.Name()); };
    };
    const auto told = [&](const char* branch) {
        // This lambda returns nothing and so is a plain callback, while the one in `made` returns
        // a script that the chain must go on to step.
        return [=, this](Scripted& done) { trace.push_back(branch + done.Name()); };
    };
    // The forms are functions because a chain can be run once, and each form is needed anew for
    // "a" and for "b".
    const std::vector<std::pair<const char*, std::function<CommandPtr(std::shared_ptr<Scripted>)>>> forms = {
        {"work", [&](auto receiver) { return receiver | ThenEither(isA, Script("yes"), Script("no")); }},
        {"generators", [&](auto receiver) { return receiver | ThenEither(isA, made("yes "), made("no ")); }},
        {"callbacks", [&](auto receiver) { return receiver | ThenEither(isA, told("yes "), told("no ")); }},
        {"plain callbacks", [&](auto receiver) { return receiver | ThenEither(isA, Note("yes"), Note("no")); }},
    };
    for (const auto& [form, decorate] : forms) {
        for (const char* name : {"a", "b"}) {
            trace.clear();
            const CommandPtr chain = decorate(Script(name, 1));
            EXPECT_TRUE(chain->MoveNext()) << form;
            // The script takes two steps, so this call both ends it and runs the whole branch. The
            // trace then holds two entries from the script and one from the branch.
            EXPECT_FALSE(chain->MoveNext()) << form << " " << name;
            EXPECT_TRUE(chain->Completed());
            ASSERT_EQ(trace.size(), 3u) << form;
            EXPECT_THAT(trace.back(), StartsWith(*name == 'a' ? "yes" : "no")) << form;
        }
    }
}

TEST_F(Chains, ThenParallelStartsItsCommandsAsTheReceiverEnds) {
    ASSERT_TRUE(RunToEnd(Script("a", 1) | ThenParallel({Script("b", 1), Script("c")}) | ThenLog("Done")));
    // "a" ends in frame 1, where both "b" and "c" start. "b" needs one more frame, and the
    // parallel ends with it.
    EXPECT_THAT(trace, ElementsAre("a@0", "a@1", "b@1", "c@1", "b@2"));
    EXPECT_EQ(Logged::Take("Done"), 1);

    // A source is read as the parallel starts, so it holds what was added after the chain was built.
    std::vector<CommandPtr> later;
    const auto chain = Script("d", 1) | ThenParallel([&] { return later; });
    later.push_back(Script("e"));
    ASSERT_TRUE(RunToEnd(chain));
    EXPECT_THAT(trace, ElementsAre("a@0", "a@1", "b@1", "c@1", "b@2", "d@3", "d@4", "e@4"));
}

TEST_F(Chains, ThenParallelOverNothingEndsInTheStepInWhichItsReceiverEnds) {
    const std::vector<std::pair<const char*, SequencePtr>> chains = {
        {"list", Script("a", 1) | ThenParallel(std::vector<CommandPtr>())},
        {"source", Script("b", 1) | ThenParallel([] { return std::vector<CommandPtr>(); })},
    };
    for (const auto& [form, chain] : chains) {
        EXPECT_TRUE(chain->MoveNext()) << form;
        // An empty parallel that took a step of its own would answer true here.
        EXPECT_FALSE(chain->MoveNext()) << form;
    }
}

TEST_F(Chains, WithLoggingOffTheLogDecoratorsAnswerTheirReceiverAndOnTheyLogWhateverItsOutcome) {
    const auto failing = Script("bad", 0, 5);
    // Comparing the pointers shows that no wrapper is added, so the receiver keeps its identity
    // and its type.
    EXPECT_EQ(failing | ThenLog("Done", false), failing);
    EXPECT_EQ(failing | ThenMaybeLog("Done", false), failing);

    const FailablePtr logged = Script("bad", 1, 5) | ThenMaybeLog("Done");
    EXPECT_TRUE(logged->MoveNext());
    EXPECT_EQ(Logged::Take("Done"), 0) << "before the receiver has ended";
    EXPECT_FALSE(logged->MoveNext());
    EXPECT_EQ(Logged::Take("Done"), 1);
    // The log entry is written despite the failure, and the wrapper passes the receiver's code on
    // unchanged.
    EXPECT_EQ(logged->Status().Code, 5);
}

TEST_F(Chains, OnlyACallbackAddsACommandToItsChain) {
    const auto receiver = Script("a"), next = Script("b");
    const SequencePtr conditional = receiver | Then([](Scripted&) { return true; }, next);
    EXPECT_FALSE(std::dynamic_pointer_cast<Command>(conditional));
    // A predicate with ready-made work joins the two without a command of its own, so the registry
    // lists just the scripts, newest first.
    EXPECT_THAT(CommandRegistry::GetPendingCommands(), ElementsAre(next, receiver));

    const SequencePtr called = receiver | Then([&](Scripted& done) { trace.push_back("after " + done.Name()); });
    // The list shares ownership of the commands, so the callback's command can still be asked
    // after the chain has run.
    const std::vector<CommandPtr> pending = CommandRegistry::GetPendingCommands();
    ASSERT_EQ(pending.size(), 3u);
    // TestBody is the function that GoogleTest generates for a test, so the text names the place
    // where the callback was added.
    EXPECT_THAT(pending.front()->ToString(), AllOf(StartsWith("AtomicAction: "), HasSubstr(" from TestBody")));
    ASSERT_TRUE(RunToEnd(called));
    EXPECT_TRUE(pending.front()->Completed());
    EXPECT_THAT(trace, ElementsAre("a@0", "after a"));
}

TEST_F(Chains, TheOutcomeFollowsTheKindOfContinuation) {
    const auto good = [&] { return Script("good"); };
    const auto bad = [&](int code) { return Script("bad", 0, code); };
    // The declared type of the continuation decides whether its failure counts. bad(7) gives 7
    // when passed as failable work but 0 when passed as a plain SequencePtr. A fallback made in
    // advance clears the failure whatever its own outcome, whereas one generated as failable work
    // reports its own: code 5 is handed to the generator, which returns bad(6), so the result is
    // 6.
    const std::vector<std::tuple<const char*, FailablePtr, int>> cases = {
        {"failable next", good() | ThenMaybe(bad(7)), 7},
        {"generated failable next", good() | ThenMaybe([=](Scripted&) { return bad(7); }), 7},
        {"plain next", good() | ThenMaybe(SequencePtr(bad(7))), 0},
        {"callback next", good() | ThenMaybe([] {}), 0},
        {"failable fallback", bad(5) | OrElse(bad(7)), 0},
        {"callback fallback", bad(5) | OrElse([] {}), 0},
        {"generated failable fallback", bad(5) | OrElse([=](const ErrorInfo& e) { return bad(e.Code + 1); }), 6},
        {"generated plain fallback", bad(5) | OrElse([=](ErrorInfo) { return CommandPtr(bad(7)); }), 0},
        {"no failure", good() | OrElse([=] { return bad(7); }), 0},
        {"handler", bad(5) | OrHandleError(std::make_shared<core::ErrorLogger>()), 0},
        {"validated", bad(5) | Validate([] { return 9; }), 9},
        {"failure before validation", bad(5) | AndValidate([] { return 9; }), 5},
        {"validation after success", good() | AndValidate([](Scripted&) { return 9; }), 9},
        {"logged", bad(5) | ThenMaybeLog("Done"), 5},
        {"guarded", bad(5) | WithExceptionHandling(), 5},
        {"in time", bad(5) | InterruptAfter(1), 5},
        {"out of time", Wait(5) | InterruptAfter(2), -2},
    };
    for (const auto& [name, chain, outcome] : cases) EXPECT_EQ(OutcomeOf(chain), outcome) << name;
}

TEST_F(Chains, AValidationIsAskedAtEveryQueryUntilTheWorkItselfFails) {
    int asked = 0;
    // Returns a new code at each call, so the code itself tells how many times the validation was
    // asked.
    const auto counted = [&](Scripted&) { return ++asked; };
    const auto validated = Script("good") | AndValidate(counted);
    EXPECT_EQ(validated->Status().Code, 1) << "before the work ran";
    ASSERT_TRUE(RunToEnd(validated));
    // The run may ask for the status too, so the count is read afterwards rather than assumed.
    const int answered = asked;
    EXPECT_EQ(validated->Status().Code, answered + 1);
    EXPECT_EQ(validated->Status().Code, answered + 2);

    const auto failed = Script("bad", 0, 5) | AndValidate(counted);
    ASSERT_TRUE(RunToEnd(failed));
    // Clears what was asked up to now. The work's own failure answers first, so the validation is
    // not reached and the count stays 0.
    asked = 0;
    EXPECT_EQ(failed->Status().Code, 5);
    EXPECT_EQ(failed->Status().Code, 5);
    EXPECT_EQ(asked, 0);
}

TEST_F(Chains, TheFirstFailureSkipsToTheFallbackWithinOneStep) {
    ErrorInfo heard;
    // The code alone would read as success. The exception is what makes this a failure, so testing
    // for a code other than 0 is not enough.
    const ErrorInfo failure(0, std::make_exception_ptr(Exception("Code 0 with an exception")));
    const auto chain = Script("a", 0, failure) | ThenMaybe(Note("never")) | ThenMaybe(Script("never")) |
                       OrElse([&](const ErrorInfo& error) { heard = error; });
    EXPECT_FALSE(chain->MoveNext());
    EXPECT_EQ(heard, failure);
    EXPECT_THAT(trace, ElementsAre("a@0"));
}

TEST_F(Chains, AnExceptionBecomesAFailureAndIsLoggedOnce) {
    // The same exception gets here by different ways: from direct work, through nested yielded
    // sequences, from a callback, and through one or two wrappers. Whatever the number of layers,
    // it must be logged once.
    const std::vector<FailablePtr> receivers = {
        ThrowAfter(2) | Validate([] { return 0; }),
        Yielding(Yielding(ThrowAfter(2))) | Then(Note("never")) | WithExceptionHandling() | InterruptAfter(5),
        Yielding(Yielding(ThrowAfter(2))) | Then(Note("never")) | InterruptAfter(5),
        ThrowAfter(2) | WithInterruptOnAction([] { return false; }),
        Wait(0) | ThenMaybe([] { throw InvalidOperationException("Jammed"); }),
        std::make_shared<ExceptionHandledCommand>(ThrowAfter(2)),
    };
    for (const FailablePtr& receiver : receivers) {
        // Two more links follow the failure, to show that passing it along neither runs them nor
        // logs it again.
        const auto chain = receiver | ThenMaybe(Note("never")) | ThenMaybe(Note("never"));
        EXPECT_EQ(OutcomeOf(chain), -1);
        EXPECT_EQ(MessageOf(chain->Status().Exception), "Jammed");
        EXPECT_EQ(Logged::Take("Jammed"), 1);
    }
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(Chains, AnExceptionHandledCommandPassesUpWhatItsWorkYieldedBeforeTheThrow) {
    // The lambda captures nothing, and must not: it is a temporary, and a coroutine reads captures
    // from the lambda object, which is gone after this statement.
    const auto command = std::make_shared<ExceptionHandledCommand>([]() -> Routine {
        co_yield WaitForSeconds{1};
        co_yield WaitForSeconds{2};
        throw InvalidOperationException("Jammed");
    }());
    for (const float seconds : {1.0F, 2.0F}) {
        ASSERT_TRUE(command->MoveNext());
        const Yield yielded = command->Current();
        const auto* wait = yielded.TryAs<WaitForSeconds>();
        ASSERT_TRUE(wait);
        EXPECT_EQ(wait->seconds, seconds);
        EXPECT_TRUE(command->Status().Succeeded()) << "until the throw";
    }
    EXPECT_FALSE(command->MoveNext()) << "the throw ends it";
    EXPECT_TRUE(command->Completed());
    EXPECT_EQ(command->Status().Code, -1);
    EXPECT_EQ(MessageOf(command->Status().Exception), "Jammed");
    EXPECT_EQ(Logged::Take("Jammed"), 1);
}

TEST_F(Chains, AnExceptionHandledCommandOverNothingFailsWhenItRuns) {
    // Null work is accepted here and leaves the name empty in the text. The failure appears at the
    // run, as code -1 and a log entry that mentions "work".
    const auto command = std::make_shared<ExceptionHandledCommand>(nullptr);
    EXPECT_EQ(command->ToString(), "[ExceptionHandledCommand:]");
    EXPECT_EQ(OutcomeOf(command), -1);
    EXPECT_EQ(Logged::Take("work"), 1);
}

TEST_F(Chains, InterruptingTellsTheWorkOnceAndNeverStepsItAgain) {
    const auto work = std::make_shared<Listening>();
    const auto command = work | WithInterrupt();
    command->Interrupt();
    command->Interrupt();
    // Interrupted before its first step, the wrapper ends without ever counting as started, and so
    // does its work.
    EXPECT_FALSE(command->MoveNext() || command->Started() || work->Started());
    EXPECT_EQ(work->told, 1);
    EXPECT_EQ(command->Status().Code, -2);
}

TEST_F(Chains, ANestedSequenceRunsOutAfterAnInterruption) {
    // The nested script was handed to the runner, which steps it to its end. The interruption
    // stops the outer chain, so "never" does not follow.
    EXPECT_EQ(OutcomeOf(Yielding(Script("nested", 3)) | Then(Note("never")) | InterruptAfter(FrameSeconds)), -2);
    Step(5);
    EXPECT_THAT(trace, ElementsAre("nested@0", "nested@1", "nested@2", "nested@3"));

    // Nothing rethrows what it throws after the interruption, so it is logged where it is caught.
    const auto interrupted = Yielding(Yielding(ThrowAfter(2))) | WithInterrupt();
    CommandUtil::Execute(interrupted);
    // This step stops short of the throw, so the interruption comes first and the exception finds
    // no one waiting for it.
    Step();
    interrupted->Interrupt();
    Step(5);
    EXPECT_EQ(interrupted->Status().Code, -2);
    EXPECT_EQ(Logged::Take("Jammed"), 1);
}

TEST_F(Chains, WorkThatInterruptsItsWrapperEndsItAsAnInterruptionAndStillThrows) {
    const auto wrapped = [](Routine rest) {
        const auto work = std::make_shared<InterruptingItself>(std::move(rest));
        auto itself = work | WithInterrupt();
        // The wrapper exists only once the work has been wrapped, so the link back is set last.
        work->wrapper = itself;
        return itself;
    };
    const auto byHand = wrapped(ThrowAfter(0));
    // Stepped by hand, the exception goes to the caller and nothing logs it. Below, a runner is
    // the caller, and it logs the exception. The status is -2 both times, as the interruption came
    // before the throw.
    EXPECT_THROW(byHand->MoveNext(), InvalidOperationException);
    EXPECT_TRUE(byHand->Completed());
    EXPECT_EQ(byHand->Status().Code, -2);
    EXPECT_EQ(Logged::Take("Jammed"), 0);

    const auto run = wrapped(ThrowAfter(0));
    EXPECT_FALSE(RunToEnd(run));
    EXPECT_EQ(run->Status().Code, -2);
    EXPECT_EQ(Logged::Take("Jammed"), 1);

    // A sequence yielded in that step runs out with no one to rethrow what it throws, so it is logged where caught.
    const auto yielded = wrapped(Yielding(Yielding(ThrowAfter(1))));
    EXPECT_TRUE(RunToEnd(yielded));
    // The wrapper has already ended, and the yielded sequence needs these frames to reach its
    // throw.
    Step(3);
    EXPECT_EQ(yielded->Status().Code, -2);
    EXPECT_EQ(Logged::Take("Jammed"), 1);
}

TEST_F(Chains, InterruptAfterWrapsAnythingNotDeclaredInterruptable) {
    const auto held = Wait(5) | WithInterrupt();
    const auto hidden = Wait(5) | WithInterrupt();
    EXPECT_EQ(OutcomeOf(held | InterruptAfter(1)), -2);
    // The choice is made on the declared type. `held` is known to be interruptable and is
    // interrupted itself; behind a SequencePtr the same kind of command gets a new wrapper, which
    // alone records the interruption.
    EXPECT_EQ(OutcomeOf(SequencePtr(hidden) | InterruptAfter(1)), -2);
    EXPECT_TRUE(held->Interrupted());
    EXPECT_FALSE(hidden->Interrupted());
}

TEST_F(Chains, WorkDroppedByItsRunnerEndsItsWatchAsAnInterruption) {
    // Neither watch can end the work within this test: 50 seconds do not pass, and the predicate
    // answers false. The -2 must therefore come from the loss of the runner.
    const FailablePtr watches[] = {Wait(100) | InterruptAfter(50),
                                   Wait(100) | WithInterruptOnAction([] { return false; })};
    std::vector<RoutineHandle> runs;
    for (const FailablePtr& watch : watches) runs.push_back(Start(watch));
    DestroyImmediate(executor->sceneObject());
    Step();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_TRUE(runs[i]->IsDone()) << i;
        EXPECT_EQ(watches[i]->Status().Code, -2) << i;
    }
}

TEST_F(Chains, TheInterruptPredicateIsAskedFromTheSecondStepOn) {
    EXPECT_EQ(OutcomeOf(Script("quick") | WithInterruptOnAction([] { return true; })), 0);
    EXPECT_EQ(OutcomeOf(Script("slow", 5) | WithInterruptOnAction([] { return true; })), -2);
    Step(5);
    // "quick" ends in its first step, before the predicate is asked, and so succeeds. "slow" is
    // stopped at its second step, and the extra frames show that it is not stepped again.
    EXPECT_THAT(trace, ElementsAre("quick@0", "slow@0"));
}

}  // namespace
}  // namespace kvr::commands
