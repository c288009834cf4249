/*
 * Checks how a match runs actions on its main thread, takes answers, resigns, counts, draws random
 * numbers and keeps its save record. Most thread tests build a Script, whose steps write to the
 * shared notes and yield a child action, a wait or an absent action, which is a pause. The thread
 * runs on by itself until it meets a wait or a pause; answer() or another Run of the thread then
 * carries it further. The order of the notes is therefore the proof of what ran and when. Later
 * tests use the match directly and read its counters, callbacks and record.
 */
#include <thread>

#include "app/saves/save_data.h"
#include "data/attributes/rv_attributes.h"
#include "engine/time/time.h"
#include "net/json/json.h"
#include "net/records/entity_messages.h"
#include "net/records/pbm_messages.h"
#include "net/records/serialized_game_state.h"
#include "rules/base/chained_action.h"
#include "rules/base/message_router.h"
#include "rules/base/wait_markers.h"
#include "support/core/thrown.h"
#include "support/rules/rules_test.h"

namespace kvr::rules {
namespace {

using kvr::testing::Fails;
using kvr::testing::RulesTest;
using kvr::testing::TestMatch;
using ::testing::ElementsAre;

using Notes = std::shared_ptr<std::vector<std::string>>;

/// Notes each step, and between them yields what it was given.
class Script : public Action {
public:
    // Each entry of the list makes the action for one step. It is called only when the thread
    // reaches that step, so it can itself run actions, answer or resign from within a running
    // step.
    Script(Notes notes, std::vector<std::function<ActionPtr()>> between, const MatchPtr& match)
        : Action(match), notes(std::move(notes)), between(std::move(between)) {}

    // The note is written before the callback is called, so "step 1" shows that the thread resumed
    // the script, even if the callback then throws or yields nothing. "end" appears only once the
    // thread has gone past everything that was yielded.
    Steps execute() override {
        for (std::size_t step = 0; step < between.size(); ++step) {
            notes->push_back("step " + std::to_string(step));
            co_yield between[step]();
        }
        notes->push_back("end");
    }

private:
    Notes notes;
    std::vector<std::function<ActionPtr()>> between;
};

class MatchTest : public RulesTest {
public:
    ActionPtr script(std::vector<std::function<ActionPtr()>> between) {
        return std::make_shared<Script>(notes, std::move(between), match);
    }
    // An absent action is how a step asks for a pause: the thread stops there until it is run
    // again.
    std::function<ActionPtr()> pause() {
        return [] { return nullptr; };
    }
    // A wait that stands alone stops the thread and belongs to the first player; a parallel one
    // belongs to the second player and lets the script go on to its next step. The different
    // players let a test ask for each one's open counter.
    std::function<ActionPtr()> wait(int counter, bool alone = true) {
        return [this, counter, alone]() -> ActionPtr {
            if (alone) return std::make_shared<WaitForResponseAction>(match->players[0], counter, match);
            return std::make_shared<ParallelResponseAction>(match->players[1], counter, match);
        };
    }
    // Wraps the counter in an envelope that names this match's game, without which the router
    // would not count it as an answer. No account is given as the writer.
    void answer(int counter) {
        engine::Value::Map value{{"gameID", match->GameID->ToString()}, {"counter", counter}};
        match->Write(net::Payload(engine::Value(engine::Value::Map{{"name", "Answer"}, {"value", value}})), {});
    }
};

// The second run takes up the script behind the pause and does not stop again at the child: "step
// 1", "child" and "end" all come from that one run.
TEST_F(MatchTest, AThreadPausesOnAnAbsentChildAndGoesOnAtItsNextRun) {
    match->Run(Match::MAIN_THREAD, script({pause(), [this] { return Noted("child"); }}));
    EXPECT_THAT(*notes, ElementsAre("step 0"));
    match->GetThread(Match::MAIN_THREAD).Run();
    EXPECT_THAT(*notes, ElementsAre("step 0", "step 1", "child", "end"));
    EXPECT_TRUE(match->GetThread(Match::MAIN_THREAD).IsIdle());
}

/// Yields actions and step sequences that are no actions, by turns.
class Mixed : public Action {
public:
    Mixed(Notes notes, std::function<ActionPtr(const std::string&)> noted, const MatchPtr& match)
        : Action(match), notes(std::move(notes)), noted(std::move(noted)) {}

    // By turns, an action that the thread runs and a sequence that it cannot treat as an action.
    // The loop gives two such pairs, so a test can see that the second foreign sequence acts like
    // the first.
    Steps execute() override {
        for (const char* name : {"x", "y"}) {
            co_yield noted(name);
            co_yield engine::SequencePtr(plain(notes));
        }
        notes->push_back("end");
    }

private:
    // Static, with the notes passed by value: the coroutine's frame then holds its own share of
    // the list and depends on no Mixed object. Its note would betray that someone ran it.
    static engine::Routine plain(Notes notes) {
        notes->push_back("plain");
        co_return;
    }

    Notes notes;
    std::function<ActionPtr(const std::string&)> noted;
};

// Two foreign sequences mean two pauses, so three runs are needed: the first ends after "x", the
// second after "y", the third reaches "end". "plain" turns up in none of them.
TEST_F(MatchTest, ASequenceThatIsNoActionPausesTheThreadEachTimeAndNeverRuns) {
    match->Run(Match::MAIN_THREAD,
               std::make_shared<Mixed>(notes, [this](const std::string& name) { return Noted(name); }, match));
    EXPECT_THAT(*notes, ElementsAre("x"));
    match->GetThread(Match::MAIN_THREAD).Run();
    EXPECT_THAT(*notes, ElementsAre("x", "y"));
    match->GetThread(Match::MAIN_THREAD).Run();
    EXPECT_THAT(*notes, ElementsAre("x", "y", "end"));
    EXPECT_TRUE(match->GetThread(Match::MAIN_THREAD).IsIdle());
}

// The two parallel waits let the script go on, so one run reaches step 2. The wait that stands
// alone then clears 5 and 7 and leaves only 9 open, which is also why the second player has no
// counter left and gets -1.
TEST_F(MatchTest, AWaitForOneAnswerForgetsTheOthersAndAParallelOneGoesOn) {
    match->Run(Match::MAIN_THREAD, script({wait(5, false), wait(7, false), wait(9)}));
    MatchThread& thread = match->GetThread(Match::MAIN_THREAD);
    EXPECT_FALSE(thread.HasPendingResponse(5));
    EXPECT_FALSE(thread.HasPendingResponse(7));
    EXPECT_TRUE(thread.HasPendingResponse(9));
    EXPECT_EQ(thread.GetCounterForPlayerEntity(match->players[0]), 9);
    EXPECT_EQ(thread.GetCounterForPlayerEntity(match->players[1]), -1);

    answer(9);
    EXPECT_THAT(*notes, ElementsAre("step 0", "step 1", "step 2", "end"));
    // Reading the last response also takes it away, so the second call finds none.
    EXPECT_TRUE(thread.GetLastResponse());
    EXPECT_FALSE(thread.GetLastResponse());
}

// The first answer to 3 is taken and carries the thread past the pause of step 2 to that of step
// 3. Were the second one taken as well, it would carry the thread on to "end"; instead it leaves
// one log line and the notes as they are.
TEST_F(MatchTest, ASecondAnswerToTheSameCounterIsRefusedAndLogged) {
    match->Run(Match::MAIN_THREAD, script({wait(3, false), wait(5, false), pause(), pause()}));
    answer(3);
    answer(3);
    EXPECT_EQ(testing::Logged::Take("could not find a matching response"), 1);
    EXPECT_THAT(*notes, ElementsAre("step 0", "step 1", "step 2", "step 3"));
}

TEST_F(MatchTest, AnAnswerIsTakenWhicheverAccountWritesIt) {
    // On a shared device every seat answers through the one signed-in account.
    match->Run(Match::MAIN_THREAD, script({wait(11, false), wait(13)}));
    // The choice belongs to the first player and the second player's account writes the answer.
    // The message is also a bare map with a counter and no envelope, a form that needs no game ID.
    match->Write(net::Payload(engine::Value(engine::Value::Map{{"counter", 13}})), match->players[1]->AccountID);
    EXPECT_THAT(*notes, ElementsAre("step 0", "step 1", "end"));
    EXPECT_EQ(testing::Logged::Take("could not find a matching response"), 0);
}

// The counter is read before the choice is closed, so a failed reading costs nothing: the wait
// stays open, and a proper answer still gets through afterwards.
TEST_F(MatchTest, AnAnswerWhoseCounterIsNoIntFailsItsWriteAndTheChoiceStaysOpen) {
    match->Run(Match::MAIN_THREAD, script({wait(9), pause()}));
    const auto write = [&](engine::Value counter) {
        engine::Value::Map value{{"gameID", match->GameID->ToString()}, {"counter", std::move(counter)}};
        match->Write(net::Payload(engine::Value(engine::Value::Map{{"name", "Answer"}, {"value", value}})), {});
    };
    EXPECT_THROW(write(engine::Value("nine")), engine::FormatException);
    EXPECT_TRUE(match->HasPendingResponse(9));
    EXPECT_THAT(*notes, ElementsAre("step 0"));
    // A 64-bit 9 matches the wait for the int 9, because the counter is converted before it is
    // compared.
    write(engine::Value(std::int64_t{9}));
    EXPECT_THAT(*notes, ElementsAre("step 0", "step 1"));
}

// Two shapes carry a counter. In a bare map it is read directly; in a map with a name and a value
// it is read from the value, and only if a gameID there equals the match's. Other messages give no
// counter, which is different from a counter that cannot be read: that one throws.
TEST_F(MatchTest, CountersAreReadAsTheCodecReadsAnIntAndOnlyFromEnvelopesOfTheMatch) {
    using engine::Value;
    const std::optional<core::GameID> game = core::GameID::New();
    const auto counter = [&](Value value) {
        return MainMessageRouter::CounterOf(net::Payload(std::move(value)), game);
    };
    const auto envelope = [](Value inner) { return Value(Value::Map{{"name", "X"}, {"value", std::move(inner)}}); };
    EXPECT_EQ(counter(Value(Value::Map{{"counter", 4}})), 4);
    EXPECT_EQ(counter(envelope(Value::Map{{"gameID", game->ToString()}, {"counter", 6}})), 6);
    // A request of the client's own, or an answer to another match, answers nothing here.
    EXPECT_EQ(counter(envelope(Value::Map{{"counter", 6}})), std::nullopt);
    EXPECT_EQ(counter(envelope(Value::Map{{"gameID", core::GameID::New().ToString()}, {"counter", 6}})), std::nullopt);
    // A whole number of another width, a number in a text and a whole number with a decimal point are read as the
    // codec reads them for an int; what no int can be fails, rather than leave the choice waiting without a word.
    const struct {
        Value counter;
        std::optional<int> read;
        // Set only where reading must throw. It gets the reading as a function to call, so each
        // row can check its own kind of exception.
        std::function<void(std::function<void()>)> fails;
    } rows[] = {
        {Value(std::int64_t{6}), 6, {}},
        {Value(std::int64_t{-3}), -3, {}},
        {Value("4"), 4, {}},
        {Value(8.0), 8, {}},
        {Value(std::int64_t{1} << 40), std::nullopt,
         [](auto read) {
             EXPECT_THAT(read, Fails<engine::OverflowException>("The number 1099511627776 is out of range."));
         }},
        {Value("four"), std::nullopt, [](auto read) { EXPECT_THROW(read(), engine::FormatException); }},
        {Value(true), std::nullopt, [](auto read) { EXPECT_THROW(read(), engine::InvalidCastException); }},
        {Value(Value::List{Value(4)}), std::nullopt,
         [](auto read) { EXPECT_THROW(read(), engine::InvalidCastException); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.counter.ToJson());
        // Each counter goes through both shapes, since they must convert alike.
        for (const Value& message : {Value(Value::Map{{"counter", row.counter}}),
                                     envelope(Value::Map{{"gameID", game->ToString()}, {"counter", row.counter}})}) {
            if (row.fails) {
                row.fails([&] { counter(message); });
            } else {
                EXPECT_EQ(counter(message), row.read);
            }
        }
    }
    // A null counter is none.
    EXPECT_EQ(counter(envelope(Value::Map{{"gameID", game->ToString()}, {"counter", Value()}})), std::nullopt);
    // A payload that is a plain number has no place for a counter and gives none, without
    // throwing.
    EXPECT_EQ(counter(Value(4)), std::nullopt);
    // A match without a game id takes the answers that name none, also as they come through the codec.
    const auto gameless = [&](Value value) { return MainMessageRouter::CounterOf(net::Payload(std::move(value)), {}); };
    EXPECT_EQ(gameless(envelope(Value::Map{{"gameID", Value()}, {"counter", 6}})), 6);
    // The same message as text, to show that a JSON null for the game ID arrives as the null that
    // a match without an ID accepts.
    EXPECT_EQ(MainMessageRouter::CounterOf(
                  net::JSON::Deserialize(R"({"name":"X","value":{"gameID":null,"counter":6}})"), std::nullopt),
              6);
    // A missing gameID is not the same as a null one: without the key the envelope is no answer,
    // even to a match that has no ID itself.
    EXPECT_EQ(gameless(envelope(Value::Map{{"counter", 6}})), std::nullopt);
    EXPECT_EQ(gameless(envelope(Value::Map{{"gameID", game->ToString()}, {"counter", 6}})), std::nullopt);
    // The reverse fails too: a null ID does not fit a match that has one.
    EXPECT_EQ(counter(envelope(Value::Map{{"gameID", Value()}, {"counter", 6}})), std::nullopt);
}

// The request happens to use the same counter as the open wait but names no game, so it must
// neither close the choice nor be logged as a stray answer. The real answer afterwards shows that
// the wait was still usable.
TEST_F(MatchTest, AGenericEnvelopeLeavesTheChoiceOpenWithoutALogLine) {
    match->Run(Match::MAIN_THREAD, script({wait(7)}));
    const engine::Value request(
        engine::Value::Map{{"name", "GetDeckList"}, {"value", engine::Value::Map{{"counter", 7}}}});
    match->Write(net::Payload(request), std::nullopt);
    EXPECT_TRUE(match->HasPendingResponse(7));
    EXPECT_EQ(testing::Logged::Take("could not find a matching response"), 0);
    answer(7);
    EXPECT_THAT(*notes, ElementsAre("step 0", "end"));
}

// The fixture's match has run no action yet, so there is no wait to answer; the write is dropped
// with a log line and does not throw.
TEST_F(MatchTest, AWriteBeforeTheFirstRunIsRefused) {
    answer(1);
    EXPECT_EQ(testing::Logged::Take("came before the match started"), 1);
}

// Resigning removes the waiting script from the thread, so the late answer finds nothing to resume
// and "end" is never noted.
TEST_F(MatchTest, ResigningDropsTheOpenChoiceAndShowsTheResults) {
    match->Run(Match::MAIN_THREAD, script({wait(8)}));
    match->Resign();
    EXPECT_EQ(match->resignations, 1);
    EXPECT_EQ(match->resultsShown, 1);
    answer(8);
    EXPECT_THAT(*notes, ElementsAre("step 0"));
}

// Written as a message, a resignation takes the same path as a call of Resign: one resignation,
// one showing of the results and an idle thread. The script's second step would leave a note if
// the later answer still reached it.
TEST_F(MatchTest, AResignMessageResignsTheMatchOnceAndALaterAnswerAddsNothing) {
    match->Run(Match::MAIN_THREAD, script({wait(8), [this] { return Noted("after the answer"); }}));
    const net::Payload resign(std::make_shared<net::ResignPBMGame>(*match->GameID));
    match->Write(resign, match->players[0]->AccountID);
    EXPECT_EQ(match->resignations, 1);
    EXPECT_EQ(match->resultsShown, 1);
    answer(8);
    EXPECT_EQ(match->resignations, 1);
    EXPECT_EQ(match->resultsShown, 1);
    EXPECT_THAT(*notes, ElementsAre("step 0"));
    EXPECT_TRUE(match->GetThread(Match::MAIN_THREAD).IsIdle());
    // The message is the resign router's to handle, and it says so.
    EXPECT_TRUE(match->GetMessageRouter()->Handle(resign, "ResignPBMGame", match->players[1]->AccountID));
    // The count rises per message handled: the match does not refuse a second resignation after
    // the first.
    EXPECT_EQ(match->resignations, 2);
}

// Installing throws before it replaces anything. The resign message written afterwards still
// reaches the first subrouter, which the count of one resignation proves; the rejected router does
// not take its place.
TEST_F(MatchTest, ASecondSubrouterUnderOneNameIsRefusedAndTheFirstStays) {
    match->Run(Match::MAIN_THREAD, script({wait(8)}));
    MainMessageRouter& router = *match->GetMessageRouter();
    EXPECT_THAT([&] { router.InstallSubrouter("ResignPBMGame", std::make_shared<MainMessageRouter>(match)); },
                Fails<engine::ArgumentException>("An item with the same key has already been added."));
    match->Write(net::Payload(std::make_shared<net::ResignPBMGame>(*match->GameID)), std::nullopt);
    EXPECT_EQ(match->resignations, 1);
}

/// Where a step that runs an action on its own thread stands: at the root, as a chain's child, or as the child of
/// another action, whose first step runs before the child has a place on the thread. The notes of what stands
/// around it come before and after its own.
struct Placement {
    // The name goes into the failure trace. The function wraps the action under test in its
    // surroundings, and the two lists are the notes those surroundings add when everything runs to
    // its end.
    const char* name;
    std::function<ActionPtr(MatchTest&, ActionPtr)> around;
    std::vector<std::string> before, after;
};

// In the chain, "next" runs only when the action under test is finished. In the script, "step 0"
// comes from the outer script before it yields the action, and its "end" comes last.
std::vector<Placement> placements() {
    return {{"the root", [](MatchTest&, ActionPtr running) { return running; }, {}, {}},
            {"a chain's child",
             [](MatchTest& test, ActionPtr running) -> ActionPtr {
                 return std::make_shared<ChainedAction>(test.match, ActionList{running, test.Noted("next")});
             },
             {},
             {"next"}},
            {"a yielded child",
             [](MatchTest& test, ActionPtr running) { return test.script({[running] { return running; }}); },
             {"step 0"},
             {"end"}}};
}

// Puts together the notes of a full run. For a yielded child with its own notes "step 0" and
// "end", the result is "step 0", "step 0", "end", "end", the outer pair enclosing the inner one. A
// run that is cut short must leave out the after part and start from before alone.
std::vector<std::string> around(const Placement& placement, std::vector<std::string> own) {
    std::vector<std::string> all = placement.before;
    all.insert(all.end(), own.begin(), own.end());
    all.insert(all.end(), placement.after.begin(), placement.after.end());
    return all;
}

// A run from inside a step is a plain nested call: its action is finished when the call returns,
// so "run inside" stands before "after run". What the step yields has its turn only after the step
// has returned.
TEST_F(MatchTest, AnActionRunOnTheThreadInsideAStepRunsInsideTheCallBeforeWhatTheStepYields) {
    for (const Placement& placement : placements()) {
        SCOPED_TRACE(placement.name);
        notes->clear();
        const ActionPtr running = script({[this]() -> ActionPtr {
            match->Run(Match::MAIN_THREAD, Noted("run inside"));
            notes->push_back("after run");
            return Noted("yielded");
        }});
        match->Run(Match::MAIN_THREAD, placement.around(*this, running));
        EXPECT_EQ(*notes, around(placement, {"step 0", "run inside", "after run", "yielded", "end"}));
        EXPECT_TRUE(match->GetThread(Match::MAIN_THREAD).IsIdle());
    }
}

// The inner script stops, so the nested call returns early and the step continues to "after run".
// The thread remembers the stop: "yielded" must not run yet, although the step has already handed
// it over.
TEST_F(MatchTest, ARunInsideAStepReturnsAtTheWaitOrPauseOfItsActionAndTheThreadStopsThereWhenTheStepReturns) {
    for (const Placement& placement : placements()) {
        for (const bool waits : {false, true}) {
            SCOPED_TRACE(std::string(placement.name) + (waits ? ", waiting" : ", pausing"));
            notes->clear();
            const ActionPtr running = script({[this, waits]() -> ActionPtr {
                match->Run(Match::MAIN_THREAD,
                           std::make_shared<Script>(
                               notes, std::vector<std::function<ActionPtr()>>{waits ? wait(6) : pause()}, match));
                notes->push_back("after run");
                return Noted("yielded");
            }});
            match->Run(Match::MAIN_THREAD, placement.around(*this, running));
            std::vector<std::string> stopped = placement.before;
            // The second "step 0" is that of the inner script; both scripts number their steps
            // from zero.
            stopped.insert(stopped.end(), {"step 0", "step 0", "after run"});
            EXPECT_EQ(*notes, stopped);
            EXPECT_EQ(match->HasPendingResponse(6), waits);
            if (waits) {
                answer(6);
            } else {
                match->GetThread(Match::MAIN_THREAD).Run();
            }
            // Once resumed, the thread finishes the inner script first, giving the first "end".
            // Only then come the action the step yielded and the outer script's own "end".
            EXPECT_EQ(*notes, around(placement, {"step 0", "step 0", "after run", "end", "yielded", "end"}));
            EXPECT_TRUE(match->GetThread(Match::MAIN_THREAD).IsIdle());
        }
    }
}

// Resigning clears the thread while a step on it is still running. The step itself can't be
// stopped and runs to its return, but what it yields is dropped, along with its later steps and
// whatever stood around it.
TEST_F(MatchTest, AResignInsideAStepShowsTheResultsInsideTheCallAndDropsWhatTheRunningStepsYield) {
    // Where the resign stands: in the step itself, after an action that the step ran and that waits, or in an
    // action that the step ran.
    const struct {
        const char* name;
        std::function<void(MatchTest&)> resign;
        // The notes left by what the row itself runs: the inner script's "step 0" where there is
        // one, and nothing where the step resigns directly.
        std::vector<std::string> ran;
    } rows[] = {
        {"in the step", [](MatchTest& test) { test.match->Resign(); }, {}},
        {"after a waiting action",
         [](MatchTest& test) {
             test.match->Run(Match::MAIN_THREAD, test.script({test.wait(6)}));
             test.match->Resign();
         },
         {"step 0"}},
        {"in an action that the step ran",
         [](MatchTest& test) {
             test.match->Run(Match::MAIN_THREAD, test.script({[&test]() -> ActionPtr {
                 test.match->Resign();
                 return test.Noted("dropped too");
             }}));
         },
         {"step 0"}},
    };
    for (const Placement& placement : placements()) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(placement.name) + ", " + row.name);
            notes->clear();
            // All rows use the same match, so the count must start from zero for "results 1" to
            // hold each time.
            match->resultsShown = 0;
            const ActionPtr running = script({[this, &row]() -> ActionPtr {
                                                  match->Run(Match::MAIN_THREAD, Noted("run before"));
                                                  row.resign(*this);
                                                  // Written right after the resignation and before the
                                                  // step returns, this note shows that the results
                                                  // were shown inside the call and not when the thread
                                                  // next came to rest.
                                                  notes->push_back("results " + std::to_string(match->resultsShown));
                                                  return Noted("dropped");
                                              },
                                              [this] { return Noted("never"); }});
            match->Run(Match::MAIN_THREAD, placement.around(*this, running));
            // Only the notes before the action are expected. The chain's "next" and the outer
            // script's "end" belong to what was dropped.
            std::vector<std::string> ran = placement.before;
            ran.insert(ran.end(), {"step 0", "run before"});
            ran.insert(ran.end(), row.ran.begin(), row.ran.end());
            ran.push_back("results 1");
            EXPECT_EQ(*notes, ran);
            EXPECT_EQ(match->resultsShown, 1);
            EXPECT_TRUE(match->GetThread(Match::MAIN_THREAD).IsIdle());
            // The choice of the action that waited went with the rest.
            answer(6);
            EXPECT_EQ(*notes, ran);
        }
    }
}

// Each nested run is complete before the next begins, so several of them in one step keep their
// order and do not pile up with the last one first.
TEST_F(MatchTest, ActionsRunOnTheThreadInsideOneStepRunInTheOrderInWhichTheStepRanThem) {
    // An action that itself runs another one while it runs, a second level of nesting. Its own run
    // must finish before the step goes on to "b".
    const auto runsItsOwn = [this] {
        return std::make_shared<AnonymousAction>(
            [this](const ContextPtr&) {
                notes->push_back("a");
                match->Run(Match::MAIN_THREAD, Noted("a's own"));
            },
            match);
    };
    const struct {
        const char* name;
        // A function and not a ready list, so that each placement gets newly made actions; the
        // rows are used once per placement.
        std::function<std::vector<ActionPtr>()> runs;
        bool waits;
        std::vector<std::string> ran;
    } rows[] = {
        {"two", [this] { return std::vector{Noted("a"), Noted("b")}; }, false, {"a", "b"}},
        {"three", [this] { return std::vector{Noted("a"), Noted("b"), Noted("c")}; }, false, {"a", "b", "c"}},
        {"two, then a wait", [this] { return std::vector{Noted("a"), Noted("b")}; }, true, {"a", "b"}},
        {"one that runs its own",
         [&] { return std::vector<ActionPtr>{runsItsOwn(), Noted("b")}; },
         false,
         {"a", "a's own", "b"}},
    };
    for (const Placement& placement : placements()) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(placement.name) + ", " + row.name);
            notes->clear();
            const ActionPtr running = script({[this, &row]() -> ActionPtr {
                for (const ActionPtr& run : row.runs()) match->Run(Match::MAIN_THREAD, run);
                // The wait is made on the spot by calling the function that wait() returns. The
                // wait writes no note of its own, so a waiting row expects "end" directly after
                // its answer.
                return row.waits ? wait(4)() : Noted("yielded");
            }});
            match->Run(Match::MAIN_THREAD, placement.around(*this, running));
            std::vector<std::string> own = {"step 0"};
            own.insert(own.end(), row.ran.begin(), row.ran.end());
            if (row.waits) {
                EXPECT_TRUE(match->HasPendingResponse(4));
                answer(4);
            } else {
                own.push_back("yielded");
            }
            own.push_back("end");
            EXPECT_EQ(*notes, around(placement, own));
            EXPECT_TRUE(match->GetThread(Match::MAIN_THREAD).IsIdle());
        }
    }
}

// The nested run has finished here, unlike in the case where it stops itself. Its completion must
// not make the thread overlook the stop that the step then asks for.
TEST_F(MatchTest, AStepThatRunsAnActionOnItsThreadStillStopsAtThePauseOrWaitThatItYields) {
    for (const Placement& placement : placements()) {
        for (const bool waits : {false, true}) {
            SCOPED_TRACE(std::string(placement.name) + (waits ? ", waiting" : ", pausing"));
            notes->clear();
            const ActionPtr running = script({[this, waits]() -> ActionPtr {
                match->Run(Match::MAIN_THREAD, Noted("run inside"));
                return waits ? wait(9)() : nullptr;
            }});
            match->Run(Match::MAIN_THREAD, placement.around(*this, running));
            std::vector<std::string> stopped = placement.before;
            stopped.insert(stopped.end(), {"step 0", "run inside"});
            // Neither the script's "end" nor anything behind it may show before the thread is
            // resumed; "run inside" alone shows that the nested run took place.
            EXPECT_EQ(*notes, stopped);
            EXPECT_EQ(match->HasPendingResponse(9), waits);
            if (waits) {
                answer(9);
            } else {
                match->GetThread(Match::MAIN_THREAD).Run();
            }
            EXPECT_EQ(*notes, around(placement, {"step 0", "run inside", "end"}));
            EXPECT_TRUE(match->GetThread(Match::MAIN_THREAD).IsIdle());
        }
    }
}

// The chain is still at its first child when the thread is cleared. If only the child were
// removed, the chain would carry on and note "never".
TEST_F(MatchTest, AResignInsideTheFirstStepOfAChainsChildDropsTheChainToo) {
    const ActionPtr child = script({[this]() -> ActionPtr {
        match->Resign();
        return Noted("dropped");
    }});
    match->Run(Match::MAIN_THREAD, std::make_shared<ChainedAction>(match, ActionList{child, Noted("never")}));
    EXPECT_THAT(*notes, ElementsAre("step 0"));
    EXPECT_TRUE(match->GetThread(Match::MAIN_THREAD).IsIdle());
}

// The parallel wait lets the script reach step 1 with counter 2 still open. The answer given there
// closes it but may not use up the pause that follows: the thread stops after "step 1" and needs a
// run of its own to go on.
TEST_F(MatchTest, AnAnswerWrittenInsideAStepIsTakenAndThePauseThatTheStepYieldsStillHolds) {
    match->Run(Match::MAIN_THREAD, script({wait(2, false),
                                           [this]() -> ActionPtr {
                                               answer(2);
                                               return nullptr;
                                           },
                                           [this] { return Noted("after"); }}));
    EXPECT_THAT(*notes, ElementsAre("step 0", "step 1"));
    EXPECT_FALSE(match->HasPendingResponse(2));
    match->GetThread(Match::MAIN_THREAD).Run();
    EXPECT_THAT(*notes, ElementsAre("step 0", "step 1", "step 2", "after", "end"));
}

// The exception passes through Run to the caller and leaves the failed script on the thread, which
// is why it is not idle. The next run does not throw again and clears it away.
TEST_F(MatchTest, AThrowingStepReachesTheCallerAndTheThreadGoesOnLater) {
    EXPECT_THROW(match->Run(Match::MAIN_THREAD,
                            script({[]() -> ActionPtr { throw engine::InvalidOperationException("broken"); }})),
                 engine::InvalidOperationException);
    MatchThread& thread = match->GetThread(Match::MAIN_THREAD);
    EXPECT_FALSE(thread.IsIdle());
    thread.Run();
    EXPECT_TRUE(thread.IsIdle());
}

// The match is not tied to the thread that made it. The join comes before the checks, so the notes
// and counts are read only after the other thread has finished writing them.
TEST_F(MatchTest, AnotherThreadMayRunAnswerAndResignTheMatch) {
    std::thread([&] {
        match->Run(Match::MAIN_THREAD, script({wait(5), wait(7)}));
        answer(5);
        match->Resign();
    }).join();
    EXPECT_THAT(*notes, ElementsAre("step 0", "step 1"));
    EXPECT_EQ(match->resultsShown, 1);
}

// Without a context of its own, an action gets the playmat as its source. An action that already
// has one, here the discard pile, keeps it, so a caller's target is not overwritten.
TEST_F(MatchTest, RunGivesTheFirstRootAsContextUnlessTheActionHasOne) {
    const ActionPtr plain = Noted("plain");
    match->Run(Match::MAIN_THREAD, plain);
    EXPECT_EQ(plain->GetContext()->Source, match->Playmat);
    const ActionPtr own = Noted("own")->WithContext(match->discard);
    match->Run(Match::MAIN_THREAD, own);
    EXPECT_EQ(own->GetContext()->Source, match->discard);
}

// The flag is checked before the script is resumed: the run after it neither throws nor adds "step
// 1".
TEST_F(MatchTest, ADisposedMatchStopsAtTheNextStep) {
    match->Run(Match::MAIN_THREAD, script({pause(), pause()}));
    match->MatchDisposed = true;
    match->GetThread(Match::MAIN_THREAD).Run();
    EXPECT_THAT(*notes, ElementsAre("step 0"));
}

// Each call returns the stored counter and stores the next, which is higher by a random step. The
// first call returns 1 and leaves 3 to 15 behind, so a step is between 2 and 14. Two matches with
// the same seed must agree on the counters.
TEST_F(MatchTest, SelectionCountersStartAtOneAndRiseByAStepOfTheSeed) {
    EXPECT_EQ(match->GetNextSelectionCounter(), 1);
    const int stored = match->Playmat->GetAttributeValue(data::RVAttributes::SelectionCounter, 0);
    EXPECT_GE(stored, 3);
    EXPECT_LE(stored, 15);

    const auto again = TestMatch::Create(7);
    EXPECT_EQ(again->GetNextSelectionCounter(), 1);
    EXPECT_EQ(again->GetNextSelectionCounter(), stored);
    const auto other = TestMatch::Create(8);
    // Eight draws below 1000 from each match make a chance match between the two seeds very
    // unlikely, so the lists as a whole are compared and not single numbers.
    std::vector<int> mine, theirs;
    for (int draw = 0; draw < 8; ++draw) {
        mine.push_back(match->Random.Next(1000));
        theirs.push_back(other->Random.Next(1000));
    }
    EXPECT_NE(mine, theirs);

    // Close to the limit, the value itself is still returned, but even the smallest step wraps the
    // stored one: 2147483646 + 2 becomes -2147483648. The next call finds a negative counter and
    // starts again at 1.
    match->Playmat->SetAttribute(data::RVAttributes::SelectionCounter, INT32_MAX - 1);
    EXPECT_EQ(match->GetNextSelectionCounter(), INT32_MAX - 1);
    EXPECT_LT(match->Playmat->GetAttributeValue(data::RVAttributes::SelectionCounter, 0), 0);
    EXPECT_EQ(match->GetNextSelectionCounter(), 1);

    // Only a negative counter starts again at one: a stored 0 is a counter like any other.
    match->Playmat->SetAttribute(data::RVAttributes::SelectionCounter, 0);
    EXPECT_EQ(match->GetNextSelectionCounter(), 0);
    EXPECT_GE(match->Playmat->GetAttributeValue(data::RVAttributes::SelectionCounter, 0), 2);
}

// With a given seed both generators draw the same numbers. With none, they must differ although
// both are seeded at the same clock reading, so the reading alone can't be the seed of both.
TEST_F(MatchTest, TheTwoGeneratorsShareAGivenSeedAndEachTakesItsOwnFromTheClock) {
    // Takes the generator by reference, so that the match's own one is drawn from and moves on,
    // and not a copy.
    const auto draws = [](auto& generator) {
        std::vector<int> drawn;
        for (int draw = 0; draw < 8; ++draw) drawn.push_back(generator.Next(1000));
        return drawn;
    };
    const auto seeded = TestMatch::Create(7);
    EXPECT_EQ(draws(seeded->Random), draws(seeded->SelectionRandom));
    // The clock stands still in a test, as it may between two readings of it.
    const auto timed = TestMatch::Create(0);
    EXPECT_NE(draws(timed->Random), draws(timed->SelectionRandom));
    // So does a match before it is configured.
    const auto fresh = std::make_shared<TestMatch>();
    EXPECT_NE(draws(fresh->Random), draws(fresh->SelectionRandom));
}

// The record is followed through its three callbacks: one for a new record, one for a turn and one
// for a simultaneous choice. They only collect what the host is told, while the record itself is
// read from the match after each save.
TEST_F(MatchTest, TheSaveRecordFollowsEachTurnAndEachSimultaneousChoice) {
    const core::AccountID first = match->players[0]->AccountID, second = match->players[1]->AccountID;
    int created = 0;
    std::vector<bool> turnStarts;
    std::vector<core::AccountID> waited;
    std::vector<std::optional<core::AccountID>> completed;
    match->SetWriteNewSaveData([&](const app::SaveData&) { ++created; });
    match->SetWriteSaveData([&](const app::SaveData&, bool startOfTurn) { turnStarts.push_back(startOfTurn); });
    match->SetWriteSimultaneousSaveData([&](const app::SaveData&, const std::optional<core::AccountID>& done,
                                            const std::vector<core::AccountID>& waiting) {
        completed.push_back(done);
        waited = waiting;
    });
    const auto start = std::make_shared<net::SerializedGameState>();
    // The first save tells only the callback for new records; the list of turn starts stays empty
    // until a turn is saved.
    match->SaveInitialState(first, start,
                            {{.AccountID = first, .ScreenName = "Ash", .IsHuman = true},
                             {.AccountID = second, .ScreenName = "Birch", .IsHuman = true}});
    ASSERT_TRUE(match->SaveData);
    EXPECT_EQ(match->SaveData->scenarioKey, "") << "no scenario option";
    EXPECT_EQ(created, 1);
    EXPECT_EQ(match->SaveData->activePlayer, first);
    EXPECT_EQ(match->SaveData->turnNumber, 0);
    // The lookup is made anew at each call, so no reference is kept across a save that may change
    // the record.
    const auto shown = [&](const core::AccountID& account) -> auto& {
        return match->SaveData->playerStates.at(account).displayActions;
    };

    // A turn that keeps what its player has still to be shown leaves that player's record as it was.
    match->DispatchMessage(first, std::make_shared<net::PostMulligan>());
    const auto later = std::make_shared<net::SerializedGameState>();
    // The last argument decides whether the player's display actions are cleared and the last
    // state replaced, always as a pair: those actions lead on from that state. The one before it
    // is passed to the host as the start of a turn.
    match->SavePlayerTurn(first, second, later, 1, true, false);
    EXPECT_EQ(shown(first).size(), 1);
    EXPECT_EQ(match->SaveData->playerStates.at(first).lastState, start);
    match->SavePlayerTurn(first, second, later, 2, false, true);
    EXPECT_THAT(shown(first), ::testing::IsEmpty());
    EXPECT_EQ(match->SaveData->playerStates.at(first).lastState, later);
    EXPECT_EQ(match->SaveData->activePlayer, second);
    EXPECT_EQ(match->SaveData->currentState, later);
    EXPECT_EQ(match->SaveData->turnNumber, 2);
    EXPECT_THAT(turnStarts, ElementsAre(true, false));

    // While several choose at once, the first of those still choosing is the one the record waits for.
    match->DispatchMessage(second, std::make_shared<net::PostMulligan>());
    const auto simultaneous = std::make_shared<net::SerializedGameState>();
    // The second player has completed, so their display actions are cleared and their last state
    // is the new one. The active player is the first entry of the waiting list, and the host gets
    // that list as it was given.
    match->SaveSimultaneousPlayers(second, {first, second}, simultaneous, 3);
    EXPECT_THAT(shown(second), ::testing::IsEmpty());
    EXPECT_EQ(match->SaveData->playerStates.at(second).lastState, simultaneous);
    EXPECT_EQ(match->SaveData->activePlayer, first);
    EXPECT_THAT(waited, ElementsAre(first, second));
    // With nobody left to wait for there is no active player. A null state leaves the current one
    // in place and does not erase it.
    match->SaveSimultaneousPlayers(std::nullopt, {}, nullptr, 4);
    EXPECT_FALSE(match->SaveData->activePlayer);
    EXPECT_EQ(match->SaveData->currentState, simultaneous);
    // Nobody completed: the host is told of no account at all, not of an empty one.
    EXPECT_THAT(completed, ElementsAre(std::optional(second), std::nullopt));
}

// Without a device identifier the key is left out altogether, not sent with an empty value.
TEST_F(MatchTest, AnOfflineMatchNamesItsDeviceForAnalyticsOnlyWhenItKnowsIt) {
    engine::OrderedMap<std::string, std::string> fields;
    match->AddDeviceIDForAnalyticsIfOfflineMatch(fields);
    EXPECT_FALSE(fields.contains("device_id"));
    match->matchInitData->deviceUniqueIdentifier = "device-7";
    match->AddDeviceIDForAnalyticsIfOfflineMatch(fields);
    EXPECT_EQ(fields.at("device_id"), "device-7");
}

// The record can be started with an empty list of players; the scenario key does not depend on
// them.
TEST_F(MatchTest, TheSaveRecordTakesTheScenarioOptionAsItsKey) {
    match->matchInitData->AddOption("scenario", "river-crossing");
    match->SaveInitialState(match->players[0]->AccountID, std::make_shared<net::SerializedGameState>(), {});
    ASSERT_TRUE(match->SaveData);
    EXPECT_EQ(match->SaveData->scenarioKey, "river-crossing");
}

// Times are the UTC milliseconds plus the zone's offset: 1700000000000 + 3600000 gives
// 1700003600000. The creation time is taken when the match is made and not at the first save five
// seconds later, while each save moves the time last played.
TEST_F(MatchTest, TheSaveRecordsTimesAreLocalClockMillisecondsAsTheSavedGamesCountThem) {
    using namespace std::chrono_literals;
    constexpr std::int64_t utc = 1'700'000'000'000, zone = 3'600'000;
    // The hand clock must be set before the match is made, because the creation time is read then.
    engine::Time::UseHandClock(utc, zone);
    const auto started = TestMatch::Create(7);
    engine::Time::AdvanceHandClock(5s);
    started->SaveInitialState(started->players[0]->AccountID, std::make_shared<net::SerializedGameState>(), {});
    ASSERT_TRUE(started->SaveData);
    EXPECT_EQ(started->SaveData->createdAt, utc + zone);
    EXPECT_EQ(started->SaveData->lastPlayed, utc + zone + 5'000);
    engine::Time::AdvanceHandClock(5s);
    // A turn without a completed player and without a state still counts as play: lastPlayed moves
    // on to ten seconds after the start and createdAt stays.
    started->SavePlayerTurn(std::nullopt, started->players[1]->AccountID, nullptr, 1, true, false);
    EXPECT_EQ(started->SaveData->createdAt, utc + zone);
    EXPECT_EQ(started->SaveData->lastPlayed, utc + zone + 10'000);
}

// The empty payload is refused with an exception and not logged and dropped. Sent() is called
// first so that the last check sees only what this write might have sent.
TEST_F(MatchTest, WritingAnAbsentMessageFailsAndRoutesNothing) {
    Sent();
    EXPECT_THAT([&] { match->Write(net::Payload(), match->players[0]->AccountID); },
                Fails<engine::ArgumentNullException>("Value cannot be null. Parameter name: message"));
    EXPECT_THAT(Sent(), ::testing::IsEmpty());
}

TEST_F(MatchTest, OptionFlagsCompareTheStartRecordsTextsExactly) {
    struct Row {
        const char* key;
        // A null pointer means that the option is not added at all, which is not the same as
        // adding an empty text.
        const char* value;
        bool (Match::*flag)() const;
        bool expected;
    };
    // Case counts: "True" sets a flag and "true" does not. A missing flag option reads as false,
    // but a missing match type makes the match solo.
    for (const Row& row : std::vector<Row>{{"matchType", nullptr, &Match::IsSolo, true},
                                           {"matchType", "Friend", &Match::IsSolo, false},
                                           {"matchType", "Friend", &Match::IsFriend, true},
                                           {"matchType", "live", &Match::IsLive, false},
                                           {"isTutorial", "True", &Match::IsTutorial, true},
                                           {"isTutorial", "true", &Match::IsTutorial, false},
                                           {"isPBM", "True", &Match::IsPBM, true},
                                           {"isPassAndPlay", "True", &Match::IsPassAndPlay, true},
                                           {"isPassAndPlay", "true", &Match::IsPassAndPlay, false},
                                           {"isPassAndPlay", nullptr, &Match::IsPassAndPlay, false},
                                           {"isCampaign", nullptr, &Match::IsCampaign, false}}) {
        // Each row gets a match of its own, so no option carries over to the next row.
        const auto configured = TestMatch::Create(1);
        if (row.value) configured->matchInitData->AddOption(row.key, row.value);
        EXPECT_EQ((configured.get()->*row.flag)(), row.expected) << row.key << "=" << (row.value ? row.value : "");
    }
    // Without the option the type is given as "Unknown", although such a match counts as solo.
    EXPECT_EQ(match->MatchType(), "Unknown");
    EXPECT_FALSE(match->IsAIOnly());
    EXPECT_TRUE(TestMatch::Create(1, true, true)->IsAIOnly());
}

}  // namespace
}  // namespace kvr::rules
