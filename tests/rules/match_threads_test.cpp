/*
 * Plays matches from two threads at once and checks that answers, expiring timers and timer
 * messages are all handled, and that a step in progress is not disturbed. In the offer tests the
 * dispatcher queues each offer's counter under a mutex, and a second thread takes the counters and
 * answers. Where time matters, the test thread steps frames only while no queued offer is unread.
 * A second group holds the match thread inside one long step and watches what another thread can
 * get done meanwhile. The last test sends analytics messages to a local server from several
 * threads.
 */
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/routines/main_thread.h"
#include "net/analytics/analytics_message.h"
#include "net/selection/selection_answers.h"
#include "net/selection/selection_messages.h"
#include "net/selection/selection_timers.h"
#include "rules/analytics/server_analytics_manager.h"
#include "rules/base/chained_action.h"
#include "rules/base/wait_markers.h"
#include "rules/reactions/action_decorators.h"
#include "support/engine/http_server.h"
#include "support/rules/rules_test.h"

namespace kvr::rules {
namespace {

using kvr::testing::HttpAnswer;
using kvr::testing::HttpServer;
using kvr::testing::RulesTest;
using kvr::testing::TestMatch;

/// Offers the first player a number of choices one after another, then ends the match.
class Rounds : public Action {
public:
    Rounds(int count, const MatchPtr& match) : Action(match), count(count) {}

    // Runs as a coroutine: the response is looked up directly after the yield, so the sent offer
    // has to be settled, by an answer or by its timer, before the loop resumes. That keeps a
    // single offer of this action open at a time, and the results follow the last round.
    Steps execute() override {
        for (int round = 0; round < count; ++round) {
            auto offer = std::make_shared<net::CustomChoiceRequired>();
            offer->Buttons = {std::make_shared<core::LocalizableText>("a"),
                              std::make_shared<core::LocalizableText>("b")};
            ActionPtr send = ActionDecorators::SendTo(offer, Match(), OwnMatch().GetPlayerByIndex(0), true, false);
            co_yield send;
            // Looks the response up by this offer's own counter, so an answer to an earlier round
            // cannot count. Rounds that ran out of time count as well: the tests leave two of
            // eight offers unanswered and still expect 8.
            if (OwnMatch().GetSelectionResponse(offer->Counter)) ++answered;
        }
        ActionPtr results = OwnMatch().GetGameResults();
        co_yield results;
    }

    int count;
    int answered = 0;
};

/// What a connection's reader hands over: the counters of the offers, which it answers from its own thread.
struct Offers {
    // Guards every other field, which the dispatcher, the reader and the test's own loop all
    // touch.
    std::mutex mutex;
    // First in, first out, so the reader's count of offers seen matches the order in which they
    // were sent.
    std::deque<int> counters;
    /// Offers sent whose answer the reader has not yet posted, or decided not to give.
    int unread = 0;
    // Tells the reader to give up. It is needed when fewer offers arrive than the reader counts
    // on, because it would otherwise spin on an empty queue and the join would not return.
    bool ended = false;
};

// The second thread only posts its answers here; the match takes them when the posted work is run.
// Of the eight offers six are answered, and the other two depend on the timer, so both ways of
// ending a round are mixed in one match.
TEST_F(RulesTest, ATimedMatchIsPlayedToItsEndWhileAnswersComeFromAnotherThread) {
    match->UseTurnTimers();
    auto offers = std::make_shared<Offers>();
    // Captures the shared pointer by value, so the queue lives as long as the dispatcher does,
    // whichever thread sends the message.
    match->SetMessageDispatcher([offers](const auto&, const MessagePtr& message) {
        if (const auto offer = std::dynamic_pointer_cast<net::CustomChoiceRequired>(unwrapped(message))) {
            std::scoped_lock lock(offers->mutex);
            offers->counters.push_back(offer->Counter);
            // Raised under the same lock as the push, so the loop below cannot see a queued offer
            // that is not yet counted.
            ++offers->unread;
        }
    });
    const auto rounds = std::make_shared<Rounds>(8, match);
    const core::AccountID account = match->players[0]->AccountID;
    // The account and the game id are copied before the thread starts, so the reader needs nothing
    // from the match itself except through the weak pointer.
    const std::optional<core::GameID> game = match->GameID;
    std::weak_ptr<TestMatch> weak = match;
    std::thread reader([offers, account, game, weak] {
        // Counts offers taken from the queue, not passes of the loop; a pass that finds the queue
        // empty leaves it unchanged.
        for (int seen = 0; seen < 8;) {
            std::optional<int> counter;
            {
                std::scoped_lock lock(offers->mutex);
                if (offers->ended) return;
                if (!offers->counters.empty()) {
                    counter = offers->counters.front();
                    offers->counters.pop_front();
                }
            }
            if (!counter) {
                std::this_thread::yield();
                continue;
            }
            // Every third offer is left to run out of time.
            if (seen++ % 3 != 2) {
                // Reached when seen was 0, 1, 3, 4, 6 or 7; at 2 and 5, the third and sixth
                // offers, nothing is posted. The counter is copied into the lambda because the
                // local one is gone by the time the lambda runs, and the match is locked only
                // then, so a pending answer does not keep it alive.
                engine::Post([weak, account, game, answer = *counter] {
                    if (const auto owner = weak.lock()) {
                        owner->Write(net::Payload(std::make_shared<net::GameCustomChoice>(game, 0, answer)), account);
                    }
                });
            }
            // Lowered after the answer is posted, not when the counter is popped. Between those
            // two moments the test thread would otherwise believe the reader had caught up, and
            // could step time past the offer's end.
            std::scoped_lock lock(offers->mutex);
            --offers->unread;
        }
    });
    match->Run(Match::MAIN_THREAD, rounds);
    // Engine time runs on only once the reader has answered what it was sent: on a busy machine its answer could
    // otherwise come after the offer's time ran out.
    const auto readerCaughtUp = [&] {
        std::scoped_lock lock(offers->mutex);
        return offers->unread == 0;
    };
    bool ended = false;
    // The reader is waited for before each frame, and the loop also stops when that wait fails.
    // The 600 limits engine time, so a match that gets stuck ends in a failed expectation rather
    // than an endless loop.
    for (float passed = 0; !ended && passed < 600 && WaitFor(readerCaughtUp); passed += FrameSeconds) {
        Step();
        ended = match->resultsShown == 1;
    }
    {
        std::scoped_lock lock(offers->mutex);
        offers->ended = true;
    }
    // Joined before the totals are read, so the reader can no longer touch anything that the
    // expectations look at.
    reader.join();
    EXPECT_TRUE(ended);
    // Six written answers and two rounds ended by the timer make 8.
    EXPECT_EQ(rounds->answered, 8);
    EXPECT_TRUE(match->idleResigned.empty());
}

// Here the second thread calls Write itself, so the match continues on that thread: the next offer
// is sent, and the dispatcher run, inside the call. The test thread meanwhile steps the frames
// that make timers run out.
TEST_F(RulesTest, ATimedMatchIsPlayedToItsEndWhileAnotherThreadWritesTheAnswersItself) {
    match->UseTurnTimers();
    auto offers = std::make_shared<Offers>();
    match->SetMessageDispatcher([offers](const auto&, const MessagePtr& message) {
        if (const auto offer = std::dynamic_pointer_cast<net::CustomChoiceRequired>(unwrapped(message))) {
            std::scoped_lock lock(offers->mutex);
            offers->counters.push_back(offer->Counter);
            ++offers->unread;
        }
    });
    const auto rounds = std::make_shared<Rounds>(8, match);
    const core::AccountID account = match->players[0]->AccountID;
    const std::optional<core::GameID> game = match->GameID;
    std::weak_ptr<TestMatch> weak = match;
    std::thread reader([offers, account, game, weak] {
        for (int seen = 0; seen < 8;) {
            std::optional<int> counter;
            {
                std::scoped_lock lock(offers->mutex);
                if (offers->ended) return;
                if (!offers->counters.empty()) {
                    counter = offers->counters.front();
                    offers->counters.pop_front();
                }
            }
            if (!counter) {
                std::this_thread::yield();
                continue;
            }
            // Every third offer is left to run out of time.
            // The answer is routed, and the match runs on, here; the timers run out on the main thread meanwhile.
            if (seen++ % 3 != 2) {
                // The queue's mutex must not be held here, because Write can send the next offer
                // and the dispatcher locks the same mutex. With one offer open, unread goes from 1
                // to 2 inside the call and back to 1 below, so time stays stopped until the reader
                // has dealt with the new offer too.
                if (const auto owner = weak.lock()) {
                    owner->Write(net::Payload(std::make_shared<net::GameCustomChoice>(game, 0, *counter)), account);
                }
            }
            std::scoped_lock lock(offers->mutex);
            --offers->unread;
        }
    });
    match->Run(Match::MAIN_THREAD, rounds);
    // Engine time runs on only once the reader has answered what it was sent: on a busy machine its answer could
    // otherwise come after the offer's time ran out.
    const auto readerCaughtUp = [&] {
        std::scoped_lock lock(offers->mutex);
        return offers->unread == 0;
    };
    bool ended = false;
    for (float passed = 0; !ended && passed < 600 && WaitFor(readerCaughtUp); passed += FrameSeconds) {
        Step();
        // The reader may be running the match at this moment, so the match thread's lock is held
        // while the result is read. The lock ends with the loop body, before the next wait for the
        // reader, who needs it to write an answer.
        const auto running = match->GetThread(Match::MAIN_THREAD).Lock();
        ended = match->resultsShown == 1;
    }
    {
        std::scoped_lock lock(offers->mutex);
        offers->ended = true;
    }
    reader.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(rounds->answered, 8);
    EXPECT_TRUE(match->idleResigned.empty());
}

// One thread writes 200 timer messages for the second player while this one answers 50 offers made
// to the first. No frame is stepped, so the rounds advance through the written answers alone and
// no wait runs out.
TEST_F(RulesTest, TimerMessagesFromAnotherThreadAndAnswersHereShareTheMatchsTimer) {
    match->UseTurnTimers();
    std::mutex sentLock;
    std::deque<int> counters;
    int shown = 0;
    match->SetMessageDispatcher([&](const auto&, const MessagePtr& message) {
        const std::scoped_lock lock(sentLock);
        if (const auto offer = std::dynamic_pointer_cast<net::CustomChoiceRequired>(unwrapped(message))) {
            counters.push_back(offer->Counter);
        } else if (std::dynamic_pointer_cast<net::DisplayTimer>(message)) {
            ++shown;
        }
    });
    std::thread timers([this] {
        for (int written = 0; written < 200; ++written) {
            auto timer = std::make_shared<net::SetTimer>();
            timer->TimerID = core::TimerID::New();
            timer->AccountID = match->players[1]->AccountID;
            timer->Wait = 60;
            match->Write(net::Payload(timer), std::nullopt);
        }
    });
    const auto rounds = std::make_shared<Rounds>(50, match);
    match->Run(Match::MAIN_THREAD, rounds);
    // Each answer stops the timer that is the match's at that moment, which may be one that the other thread set.
    for (int round = 0; round < 50; ++round) {
        int counter = 0;
        {
            // Held only for the look at the queue, since the Write below sends the next offer and
            // the dispatcher takes this lock. The newest counter is the open offer's: Run must
            // have sent the first offer, and each Write the next one, before returning.
            const std::scoped_lock lock(sentLock);
            ASSERT_FALSE(counters.empty());
            counter = counters.back();
        }
        match->Write(net::Payload(std::make_shared<net::GameCustomChoice>(match->GameID, 0, counter)),
                     match->players[0]->AccountID);
    }
    timers.join();
    EXPECT_EQ(rounds->answered, 50);
    EXPECT_EQ(match->resultsShown, 1);
    const std::scoped_lock lock(sentLock);
    // 50 offers with one countdown each and 200 written timers with one each give 250, so a
    // message lost between the threads shows up as a smaller number.
    EXPECT_EQ(shown, 250) << "a countdown for each offer and each timer message";
}

/// Offers both seats a choice at once under one simultaneous timer, a number of times, then ends the match.
class SimultaneousRounds : public Action {
public:
    SimultaneousRounds(int count, const MatchPtr& match) : Action(match), count(count) {}

    // Each round sends both offers, then writes one timer that maps each account to its offer,
    // then waits until neither seat has a response pending. The timer is written last because its
    // map has to hold both offers.
    Steps execute() override {
        rules::Match& owner = OwnMatch();
        for (int round = 0; round < count; ++round) {
            auto timer = std::make_shared<net::SetSimultaneousTimer>();
            timer->TimerID = core::TimerID::New();
            timer->Wait = 30;
            for (const auto& player : {owner.GetPlayerByIndex(0), owner.GetPlayerByIndex(1)}) {
                auto offer = std::make_shared<net::CustomChoiceRequired>();
                offer->Buttons = {std::make_shared<core::LocalizableText>("a"),
                                  std::make_shared<core::LocalizableText>("b")};
                // The third argument is false where Rounds passes true: this send must not wait
                // for its answer, or the second seat would get its offer only after the first had
                // replied.
                ActionPtr send = ActionDecorators::SendTo(offer, Match(), player, false, false);
                co_yield send;
                timer->SelectionMessageMap.insert_or_assign(player->AccountID, offer);
            }
            owner.Write(net::Payload(timer), std::nullopt);
            // Checked again after each wait, since one seat's answer may end a wait while the
            // other seat's response is still pending.
            while (owner.GetThread(Match::MAIN_THREAD).HasPendingResponses()) {
                ActionPtr wait = std::make_shared<WaitForParallelResponse>(Match());
                co_yield wait;
            }
            // Counted only once both seats are settled, so a round left half answered is missing
            // from the total.
            ++rounds;
        }
        ActionPtr results = owner.GetGameResults();
        co_yield results;
    }

    int count;
    int rounds = 0;
};

// Mixes both endings within every round: the first seat's answer is written from the second
// thread, while the second seat does nothing and has to be timed out by the frames stepped here.
TEST_F(RulesTest, ASimultaneousTimerRunsOutOnTheMainThreadWhileTheOtherSeatAnswersFromAnotherThread) {
    match->UseTurnTimers();
    const core::AccountID first = match->players[0]->AccountID;
    auto offers = std::make_shared<Offers>();
    // Atomic because the dispatcher runs on whichever thread is driving the match, and this
    // counter is changed outside the queue's mutex.
    auto hidden = std::make_shared<std::atomic<int>>(0);
    match->SetMessageDispatcher([offers, hidden, first](const auto& account, const MessagePtr& message) {
        const MessagePtr inner = unwrapped(message);
        if (std::dynamic_pointer_cast<net::HideTimer>(inner)) ++*hidden;
        const auto offer = std::dynamic_pointer_cast<net::CustomChoiceRequired>(inner);
        // The second seat's offers are not queued, so the reader sees three counters in three
        // rounds, not six.
        if (!offer || account != first) return;
        std::scoped_lock lock(offers->mutex);
        offers->counters.push_back(offer->Counter);
        ++offers->unread;
    });
    const auto rounds = std::make_shared<SimultaneousRounds>(3, match);
    const std::optional<core::GameID> game = match->GameID;
    std::weak_ptr<TestMatch> weak = match;
    // The first seat answers each offer at once from here; the second seat's time runs out on the main thread.
    std::thread reader([offers, first, game, weak] {
        for (int seen = 0; seen < 3;) {
            std::optional<int> counter;
            {
                std::scoped_lock lock(offers->mutex);
                if (offers->ended) return;
                if (!offers->counters.empty()) {
                    counter = offers->counters.front();
                    offers->counters.pop_front();
                }
            }
            if (!counter) {
                std::this_thread::yield();
                continue;
            }
            ++seen;
            if (const auto owner = weak.lock()) {
                owner->Write(net::Payload(std::make_shared<net::GameCustomChoice>(game, 0, *counter)), first);
            }
            std::scoped_lock lock(offers->mutex);
            --offers->unread;
        }
    });
    match->Run(Match::MAIN_THREAD, rounds);
    const auto readerCaughtUp = [&] {
        std::scoped_lock lock(offers->mutex);
        return offers->unread == 0;
    };
    bool ended = false;
    for (float passed = 0; !ended && passed < 600 && WaitFor(readerCaughtUp); passed += FrameSeconds) {
        Step();
        const auto running = match->GetThread(Match::MAIN_THREAD).Lock();
        ended = match->resultsShown == 1;
    }
    {
        std::scoped_lock lock(offers->mutex);
        offers->ended = true;
    }
    reader.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(rounds->rounds, 3);
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 0);
    // The second seat misses all three rounds, giving 3, while the first seat's answers keep its
    // own count at 0; an expiry charged to both seats would show in the line above.
    EXPECT_EQ(match->players[1]->ConsecutiveAITimeouts, 3);
    // Two countdowns hidden in each of three rounds make 6.
    EXPECT_EQ(*hidden, 6) << "both countdowns after each expiry";
    EXPECT_TRUE(match->idleResigned.empty());
}

/// A match that opens choice 5 for the second player, then runs a step that keeps working while another thread acts.
class BusyStep : public RulesTest {
protected:
    /// Runs the choice and a step that, once `inside` is set, works until `done` answers true or a bound passes.
    void runBusy(const std::function<bool(int)>& done) {
        const auto step = std::make_shared<AnonymousAction>(
            [&, done](const ContextPtr&) {
                // Set from inside the step, so a thread released by waitInside knows that the
                // match thread is already occupied.
                inside = true;
                const core::AccountID account = match->players[0]->AccountID;
                // Measured in real time. If the awaited event does not come, the step ends after
                // ten seconds and the test fails on its expectation instead of hanging.
                const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                for (int round = 0; !done(round) && std::chrono::steady_clock::now() < bound; ++round) {
                    // Adds and removes the same entry on each pass, so the step really changes the
                    // match's state while the other thread acts, yet leaves no entry behind.
                    match->ActiveSimultaneousAccounts.insert_or_assign(account, nullptr);
                    match->ActiveSimultaneousAccounts.erase(account);
                }
                // Read as the last act of the step: had an answer been taken while it worked,
                // choice 5 would already be gone.
                stillPending = match->HasPendingResponse(5);
            },
            match);
        // The order of the chain matters: choice 5 is opened first, so it is pending by the time
        // the step lets the other thread go.
        match->Run(Match::MAIN_THREAD,
                   std::make_shared<ChainedAction>(
                       match, ActionList{std::make_shared<ParallelResponseAction>(match->players[1], 5, match), step}));
    }
    void waitInside() const {
        while (!inside) std::this_thread::yield();
    }

    std::atomic<bool> inside = false;
    bool stillPending = false;
};

// The answer must be delayed but not dropped: choice 5 is still pending at the end of the step,
// and is gone once the writer has finished.
TEST_F(BusyStep, AnAnswerFromAnotherThreadWaitsForTheStepInProgress) {
    std::thread writer([this] {
        waitInside();
        match->Write(net::Payload(engine::Value(engine::Value::Map{{"counter", 5}})), match->players[0]->AccountID);
    });
    runBusy([](int round) { return round >= 20'000; });
    writer.join();
    EXPECT_TRUE(stillPending) << "the answer was taken while the step was still working";
    EXPECT_FALSE(match->HasPendingResponse(5));
}

TEST_F(BusyStep, TheTimerThreadRunsWhileTheMatchThreadIsBusy) {
    std::atomic<bool> timed = false;
    std::thread timer([&] {
        waitInside();
        // This action is given its context up front, unlike the one in the next test, so starting
        // it needs no look at the entities that the match thread may be changing.
        match->Run(Match::TIMER_THREAD,
                   std::make_shared<AnonymousAction>([&](const ContextPtr&) { timed = true; }, match)
                       ->WithContext(match->Playmat));
    });
    bool seenWhileBusy = false;
    // The assignment both records the flag and returns it, so the step stops on the first pass
    // that sees the timer's action done. If it is not seen before the bound, the variable stays
    // false.
    runBusy([&](int) { return seenWhileBusy = timed; });
    timer.join();
    EXPECT_TRUE(seenWhileBusy) << "the timer thread waited for the match thread";
}

TEST_F(BusyStep, ARunWithoutContextOnTheTimerThreadWaitsForTheStepInProgress) {
    std::atomic<bool> calling = false;
    std::atomic<bool> ran = false;
    std::thread timer([&] {
        waitInside();
        // Announced just before the call, because Run itself is expected to block and could not
        // report that it had begun.
        calling = true;
        match->Run(Match::TIMER_THREAD,
                   std::make_shared<AnonymousAction>([&](const ContextPtr&) { ran = true; }, match));
    });
    // The step rewrites the entities, which the run reads to find the action's source, and keeps working well after
    // the other thread has called.
    const EntityPtr playmat = match->Playmat;
    std::optional<std::chrono::steady_clock::time_point> called;
    bool ranWhileBusy = false;
    runBusy([&](int) {
        // Puts the same entity back under its own id: the contents stay the same, but the map is
        // written to on every pass.
        match->Entities.insert_or_assign(playmat->EntityID, playmat);
        // Once true it stays true, so a run noticed on any pass is remembered until the step ends.
        ranWhileBusy = ranWhileBusy || ran;
        if (!called && calling) called = std::chrono::steady_clock::now();
        // Keeps the step going for 200 milliseconds after the call is first noticed, which gives a
        // run that fails to wait time to show itself.
        return called && std::chrono::steady_clock::now() - *called > std::chrono::milliseconds(200);
    });
    timer.join();
    EXPECT_FALSE(ranWhileBusy) << "the run read the entities while the step was still working";
    EXPECT_TRUE(ran);
}

TEST_F(BusyStep, ATimerMessageWrittenFromAnotherThreadIsRoutedWhileTheMatchThreadIsBusy) {
    match->UseTurnTimers();
    std::atomic<bool> shown = false;
    match->SetMessageDispatcher([&shown](const auto&, const MessagePtr& message) {
        if (std::dynamic_pointer_cast<net::DisplayTimer>(message)) shown = true;
    });
    std::thread writer([this] {
        waitInside();
        auto timer = std::make_shared<net::SetTimer>();
        timer->TimerID = core::TimerID::New();
        timer->AccountID = match->players[0]->AccountID;
        timer->Wait = 60;
        match->Write(net::Payload(timer), std::nullopt);
    });
    bool seenWhileBusy = false;
    // The step ends as soon as the countdown is seen, so success means that the message was routed
    // while the step still held the match thread.
    runBusy([&](int) { return seenWhileBusy = shown; });
    writer.join();
    EXPECT_TRUE(seenWhileBusy) << "the timer message waited for the match thread's step";
    EXPECT_EQ(match->TimerType, "SetTimer");
}

/// A fixed message.
class Posted : public net::IAnalyticsMessage {
public:
    explicit Posted(std::string address) : address(std::move(address)) {}
    std::string url(const net::IAnalyticsManager&) const override { return address; }
    std::string body(const net::IAnalyticsManager&) override { return "event=played"; }

private:
    std::string address;
};

TEST(ServerAnalyticsManagerThreads, PostsFromManyThreadsAtOnce) {
    const HttpServer server(HttpAnswer{.body = "ok"});
    ServerAnalyticsManager manager(server.Url(), "nectra");
    std::vector<std::thread> senders;
    for (int sender = 0; sender < 8; ++sender) {
        // The senders use the manager and the server by reference; both outlive them because all
        // threads are joined before the test ends.
        senders.emplace_back([&] { manager.logAnalyticsMessage(std::make_shared<Posted>(server.Url("/collect"))); });
    }
    for (std::thread& sender : senders) sender.join();
    // Counted straight after the joins, so each call must have delivered its message by the time
    // it returned.
    EXPECT_EQ(server.Requests().size(), 8);
}

}  // namespace
}  // namespace kvr::rules
