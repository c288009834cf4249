/*
 * Runs the turn timers of a test match against a clock that moves when a test steps it. Actions on
 * the main thread offer choices and wait; an answer written to the match, or a timer that runs
 * out, lets them go on. A single timer concerns one account, a simultaneous one a map of accounts
 * to offers. The tests then read the messages sent, the players' counts of timeouts in a row, the
 * match's current timer id and the log. Sent() hands out what came since its last call, so a bare
 * call to it discards what the setup sent.
 */
#include <algorithm>

#include "net/selection/selection_answers.h"
#include "net/selection/selection_messages.h"
#include "net/selection/selection_timers.h"
#include "rules/base/chained_action.h"
#include "rules/base/wait_markers.h"
#include "rules/reactions/action_decorators.h"
#include "rules/timers/turn_timers.h"
#include "support/rules/rules_test.h"

namespace kvr::rules {
namespace {

using kvr::testing::RulesTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Takes every entry of the log, and answers how many were failures, not warnings, with that text.
int failuresLogged(std::string_view text) {
    const auto entries = testing::Logged::TakeAll();
    return static_cast<int>(std::ranges::count_if(entries, [&](const engine::LogEntry& entry) {
        const bool failure = entry.type == engine::LogType::Exception || entry.type == engine::LogType::Error;
        return failure && entry.text.find(text) != std::string::npos;
    }));
}

// Makes a new object on each call, because an answer is matched to its offer by the Counter the
// offer carries, and two rounds or two players must not share one.
std::shared_ptr<net::CustomChoiceRequired> buttons() {
    auto offer = std::make_shared<net::CustomChoiceRequired>();
    offer->Buttons = {std::make_shared<core::LocalizableText>("yes"), std::make_shared<core::LocalizableText>("no")};
    return offer;
}

/// Offers a choice to the player again and again, and counts the answers.
class Asker : public Action {
public:
    Asker(std::shared_ptr<PlayerEntity> player, const MatchPtr& match) : Action(match), player(std::move(player)) {}

    // The loop has no exit: each answer, whether the player's or one given on a timeout, leads
    // straight to the next offer and, with timers in use, to a new countdown. A test that wants to
    // see the match without a timer can't use this action.
    Steps execute() override {
        while (true) {
            auto offer = buttons();
            // With true as the fourth argument the coroutine goes on once the offer has its
            // answer; AskBoth passes false there and moves on to its next offer without waiting.
            ActionPtr send = ActionDecorators::SendTo(offer, Match(), player, true, false);
            co_yield send;
            if (OwnMatch().GetSelectionResponse(offer->Counter)) ++answers;
            // Reached after the wait, so the list is still empty while the first offer is open.
            counters.push_back(offer->Counter);
        }
    }

    std::shared_ptr<PlayerEntity> player;
    int answers = 0;
    std::vector<int> counters;
};

/// Asks both players at once under one simultaneous timer, then waits for both answers.
class AskBoth : public Action {
public:
    AskBoth(const MatchPtr& match, core::TimerID timer) : Action(match), timer(timer) {}

    // Sends both offers without waiting, then writes one timer message that covers them. The timer
    // comes last, so its two DisplayTimer messages follow the two offers. The action then stays
    // parked until nothing is pending.
    Steps execute() override {
        rules::Match& owner = OwnMatch();
        auto set = std::make_shared<net::SetSimultaneousTimer>();
        set->TimerID = timer;
        set->Wait = 30;
        for (const auto& player : {owner.GetPlayerByIndex(0), owner.GetPlayerByIndex(1)}) {
            auto offer = buttons();
            ActionPtr send = ActionDecorators::SendTo(offer, Match(), player, false, false);
            co_yield send;
            // The map's order decides the order of the HideTimer messages later on; the tests
            // expect seat 0 before seat 1, as they are entered here.
            set->SelectionMessageMap.insert_or_assign(player->AccountID, offer);
            offers.push_back(offer);
        }
        owner.Write(net::Payload(set), std::nullopt);
        // Tests again after each wait, so that one answer of the two doesn't set done while the
        // other is still owed, whichever seat answers first.
        while (owner.GetThread(Match::MAIN_THREAD).HasPendingResponses()) {
            ActionPtr wait = std::make_shared<WaitForParallelResponse>(Match());
            co_yield wait;
        }
        done = true;
    }

    core::TimerID timer;
    std::vector<std::shared_ptr<net::SelectionMessage>> offers;
    bool done = false;
};

class TimerTest : public RulesTest {
public:
    // Runs before the body of each test, so the timers are in place ahead of the first offer.
    TimerTest() { match->UseTurnTimers(); }

    // The Counter ties the choice to its offer, and the account of the seat goes along as the
    // sender. Use it for an offer already sent to that seat.
    void answer(const std::shared_ptr<net::SelectionMessage>& offer, int seat) {
        match->Write(net::Payload(std::make_shared<net::GameCustomChoice>(match->GameID, 0, offer->Counter)),
                     match->players.at(seat)->AccountID);
    }
    /// The accounts of the countdowns hidden so far, in order; each names that timer.
    std::vector<core::AccountID> hidden(const core::TimerID& timer) const {
        std::vector<core::AccountID> accounts;
        // Reads sentMessages, which Sent() leaves as it is, so the result covers the whole test
        // unless the test empties that list. A hide without an account is checked for its timer
        // but left out of the result.
        for (const MessagePtr& message : sentMessages) {
            if (const auto hide = std::dynamic_pointer_cast<net::HideTimer>(unwrapped(message))) {
                EXPECT_EQ(hide->TimerID, timer);
                if (hide->AccountID) accounts.push_back(*hide->AccountID);
            }
        }
        return accounts;
    }
    // Returns with both offers sent and the countdown of 30 seconds running, under a timer id made
    // for this call.
    std::shared_ptr<AskBoth> askBoth() {
        auto both = std::make_shared<AskBoth>(match, core::TimerID::New());
        match->Run(Match::MAIN_THREAD, both);
        return both;
    }
};

TEST_F(TimerTest, ThreeTimeoutsInARowAreAnsweredForAndTheFourthResigns) {
    const auto asker = std::make_shared<Asker>(match->players[0], match);
    match->Run(Match::MAIN_THREAD, asker);
    EXPECT_EQ(LastSent<net::DisplayTimer>()->WaitTime, 60);
    StepFor(59.5F);
    EXPECT_EQ(asker->answers, 0);
    for (int timeout = 1; timeout <= 3; ++timeout) {
        // The first step ends at 59.5 + 1 = 60.5 seconds, just past the wait of 60. The later ones
        // are 60.5 long, a little more than one full wait, so each holds a single expiry of the
        // countdown that the previous answer started.
        StepFor(timeout == 1 ? 1 : 60.5F);
        EXPECT_EQ(asker->answers, timeout);
        EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, timeout);
    }
    StepFor(61);
    // The fourth expiry resigns the player in place of answering, so the count of answers stays at
    // 3.
    EXPECT_EQ(asker->answers, 3);
    EXPECT_THAT(match->idleResigned, ElementsAre(match->players[0]->AccountID));
}

TEST_F(TimerTest, AnAnswerInTimeStopsTheTimerAndStartsTheCountAgain) {
    const auto asker = std::make_shared<Asker>(match->players[0], match);
    match->Run(Match::MAIN_THREAD, asker);
    StepFor(61);
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 1);
    Sent();
    match->Write(
        net::Payload(std::make_shared<net::GameCustomChoice>(match->GameID, 1, match->LastSelectionMessage->Counter)),
        match->players[0]->AccountID);
    // One answer does two things: it takes the old countdown away and lets Asker make its next
    // offer. For an offer sent this way the new countdown is shown before the offer itself goes
    // out, the reverse of AskBoth.
    EXPECT_THAT(Sent(), ElementsAre("all: HideTimer", "all: DisplayTimer", "0: CustomChoiceRequired"));
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 0);
    // One answer came from the timeout, the other from the player.
    EXPECT_EQ(asker->answers, 2);
    StepFor(30);
    EXPECT_EQ(asker->answers, 2);
}

TEST_F(TimerTest, AnAnswerInTimeLeavesTheMatchWithoutATimer) {
    // Sends a single offer without Asker, which would offer again at once and so give the match a
    // new timer id before the check below.
    match->Run(Match::MAIN_THREAD, ActionDecorators::SendTo(buttons(), match, match->players[0], true, false));
    ASSERT_TRUE(match->TimerID);
    answer(match->LastSelectionMessage, 0);
    EXPECT_FALSE(match->TimerID);
    EXPECT_FALSE(match->HasPendingResponse(match->LastSelectionMessage->Counter));
}

TEST_F(TimerTest, AnAnswerAfterAnExpiryClearsNoTimer) {
    const auto asker = std::make_shared<Asker>(match->players[0], match);
    match->Run(Match::MAIN_THREAD, asker);
    // Taken before the clock moves: after the expiry LastSelectionMessage is already the second
    // offer, and an answer to that one would be in time. The list of counters is empty here, so
    // the value comes from the first offer.
    const auto counter = asker->counters.empty() ? match->LastSelectionMessage->Counter : 0;
    StepFor(61);
    Sent();
    match->Write(net::Payload(std::make_shared<net::GameCustomChoice>(match->GameID, 1, counter)),
                 match->players[0]->AccountID);
    // The late answer is logged and dropped. It must not hide anything either, since the countdown
    // now showing belongs to the second offer.
    EXPECT_EQ(testing::Logged::Take("could not find a matching response"), 1);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(TimerTest, ASimultaneousTimerHidesEveryCountdownOnceAllHaveAnswered) {
    const auto both = askBoth();
    EXPECT_THAT(Sent(), ElementsAre("0: CustomChoiceRequired", "1: CustomChoiceRequired", "all: DisplayTimer",
                                    "all: DisplayTimer"));
    // As an edition lists them; each answer takes its account off the list.
    const core::AccountID first = match->players[0]->AccountID, second = match->players[1]->AccountID;
    match->ActiveSimultaneousAccounts.insert_or_assign(first, both->offers[0]);
    match->ActiveSimultaneousAccounts.insert_or_assign(second, both->offers[1]);
    answer(both->offers[0], 0);
    // The first answer hides nothing yet; the hides for both accounts come together after the last
    // one.
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_FALSE(match->ActiveSimultaneousAccounts.contains(first));
    EXPECT_TRUE(match->ActiveSimultaneousAccounts.contains(second));
    answer(both->offers[1], 1);
    EXPECT_TRUE(match->ActiveSimultaneousAccounts.empty());
    EXPECT_THAT(Sent(), ElementsAre("all: HideTimer", "all: HideTimer"));
    EXPECT_THAT(hidden(both->timer), ElementsAre(first, second)) << "in the order of the offer's map";
    EXPECT_TRUE(both->done);
    // A clear that comes after the last one finds the wait stopped already and hides nothing again.
    auto late = std::make_shared<net::ClearSimultaneousTimer>();
    late->TimerID = both->timer;
    late->AccountID = second;
    match->Write(net::Payload(late), std::nullopt);
    EXPECT_THAT(Sent(), IsEmpty());
    // Goes past the 30 seconds of the wait, to show that the last answer stopped it and no timeout
    // is counted.
    StepFor(31);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(match->players[1]->ConsecutiveAITimeouts, 0);
}

TEST_F(TimerTest, AnAnswerWithoutAnAccountEndsTheCountdownOfTheSeatThatWasAsked) {
    // On a shared device every seat answers without naming an account.
    const auto both = askBoth();
    Sent();
    for (const auto& offer : both->offers) {
        // With no sender, the Counter is what tells which seat has answered. If the account
        // weren't found from the offer, the timer would go on waiting for that seat and run out in
        // the step of 31 seconds.
        match->Write(net::Payload(std::make_shared<net::GameCustomChoice>(match->GameID, 0, offer->Counter)),
                     std::nullopt);
    }
    EXPECT_THAT(Sent(), ElementsAre("all: HideTimer", "all: HideTimer"));
    EXPECT_TRUE(both->done);
    StepFor(31);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 0);
    EXPECT_EQ(match->players[1]->ConsecutiveAITimeouts, 0);
}

TEST_F(TimerTest, ASimultaneousExpiryAnswersForThoseLeftAndThenHidesEveryCountdown) {
    const auto both = askBoth();
    answer(both->offers[0], 0);
    Sent();
    StepFor(31);
    // The expiry counts a timeout for the seat that still owed an answer, so the counts end at 0
    // and 1, yet it hides both countdowns, as the one of seat 0 was kept back until now.
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 0);
    EXPECT_EQ(match->players[1]->ConsecutiveAITimeouts, 1);
    EXPECT_THAT(Sent(), ElementsAre("all: HideTimer", "all: HideTimer"));
    EXPECT_THAT(hidden(both->timer), ElementsAre(match->players[0]->AccountID, match->players[1]->AccountID));
    EXPECT_TRUE(both->done);
    EXPECT_FALSE(match->TimerID);
}

TEST_F(TimerTest, ASimultaneousExpiryThatEndsTheMatchStillAnswersTheRestAndHidesEveryCountdown) {
    match->endsOnIdleResignation = true;
    // Leaves seat 0 one timeout short of resigning, so this expiry resigns it and the match ends
    // while seat 1 is still to be dealt with. Stopping there would leave seat 1 unanswered and
    // both countdowns on show.
    match->players[0]->ConsecutiveAITimeouts = IdleTimeouts - 1;
    const auto both = askBoth();
    Sent();
    StepFor(31);
    EXPECT_TRUE(match->MatchDisposed);
    EXPECT_THAT(match->idleResigned, ElementsAre(match->players[0]->AccountID));
    EXPECT_EQ(match->players[1]->ConsecutiveAITimeouts, 1) << "the player after the resigned one";
    EXPECT_THAT(Sent(), ElementsAre("all: HideTimer", "all: HideTimer"));
    EXPECT_THAT(hidden(both->timer), ElementsAre(match->players[0]->AccountID, match->players[1]->AccountID));
}

TEST_F(TimerTest, AClearStartsTheCountAgainForThePlayerItNames) {
    match->Run(Match::MAIN_THREAD, MakeAction<NoopAction>(match));
    const core::TimerID timer = core::TimerID::New();
    const auto set = MakeAction<SetTimerAction>(timer, buttons(), 30, match->players[0]->AccountID, match);
    match->Run(Match::TIMER_THREAD, set);
    // Both counts start above zero, so that the reset of one can be told from the other, which
    // must keep its 2.
    match->players[0]->ConsecutiveAITimeouts = 2;
    match->players[1]->ConsecutiveAITimeouts = 2;
    Sent();
    // The timer was set for player 0, but the clear names player 1. The count that goes back to
    // zero and the account in the HideTimer both follow the clear, while the wait that is canceled
    // is the one of the set action passed in.
    match->Run(Match::TIMER_THREAD, MakeAction<ClearTimerAction>(timer, match->players[1]->AccountID, set, match));
    EXPECT_TRUE(set->canceled);
    EXPECT_EQ(match->players[1]->ConsecutiveAITimeouts, 0);
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 2) << "the player of the set timer";
    const auto hide = LastSent<net::HideTimer>();
    ASSERT_TRUE(hide);
    EXPECT_EQ(hide->AccountID, match->players[1]->AccountID);
    EXPECT_EQ(hide->TimerID, timer);
}

TEST_F(TimerTest, ASimultaneousTimerBuiltWithoutAnIdShowsRunsOutAndClearsWithoutOne) {
    match->Run(Match::MAIN_THREAD, MakeAction<NoopAction>(match));
    const auto timerFor = [&](int seat) {
        auto message = std::make_shared<net::SetSimultaneousTimer>();
        message->Wait = 30;
        message->SelectionMessageMap.insert_or_assign(match->players.at(seat)->AccountID, buttons());
        // Built and run directly, because a SetSimultaneousTimer message without an id is refused
        // when it is written to the match.
        const auto set = MakeAction<SetSimultaneousTimerAction>(message, match);
        EXPECT_FALSE(set->TimerID);
        match->Run(Match::TIMER_THREAD, set);
        const auto shown = LastSent<net::DisplayTimer>();
        EXPECT_TRUE(shown && !shown->TimerID && shown->AccountID == match->players.at(seat)->AccountID);
        return set;
    };
    // The match has no timer id either, so the expiry takes the timer for its own.
    timerFor(0);
    Sent();
    StepFor(31);
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 1);
    EXPECT_THAT(Sent(), ElementsAre("all: HideTimer"));
    EXPECT_FALSE(LastSent<net::HideTimer>()->TimerID);

    // This second timer is cleared before its 30 seconds are up, so the step of 31 that follows
    // must neither count a timeout nor hide anything a second time.
    const auto set = timerFor(1);
    Sent();
    auto clear = std::make_shared<net::ClearSimultaneousTimer>();
    clear->AccountID = match->players[1]->AccountID;
    match->Run(Match::TIMER_THREAD, MakeAction<ClearSimultaneousTimerAction>(clear, set, match));
    EXPECT_THAT(Sent(), ElementsAre("all: HideTimer"));
    StepFor(31);
    EXPECT_EQ(match->players[1]->ConsecutiveAITimeouts, 0);
    EXPECT_THAT(Sent(), IsEmpty());
}

/// A wait whose time has come and whose expiry has not yet run: no longer pending, and past calling off.
class Fired : public engine::Delay {
public:
    bool Cancel() override { return false; }
    bool IsPending() const override { return false; }
};

TEST_F(TimerTest, TheLastAnswerBetweenTheWaitFiringAndItsExpiryStillHidesEveryCountdown) {
    match->Run(Match::MAIN_THREAD, MakeAction<NoopAction>(match));
    auto message = std::make_shared<net::SetSimultaneousTimer>();
    message->TimerID = core::TimerID::New();
    message->Wait = 30;
    for (const auto& player : match->players)
        message->SelectionMessageMap.insert_or_assign(player->AccountID, buttons());
    const auto set = MakeAction<SetSimultaneousTimerAction>(message, match);
    // Makes this the match's current timer, which it has to be for its expiry to act.
    match->TimerID = message->TimerID;
    match->Run(Match::TIMER_THREAD, set);
    const auto clearFor = [&](int seat) {
        auto clear = std::make_shared<net::ClearSimultaneousTimer>();
        clear->TimerID = message->TimerID;
        clear->AccountID = match->players.at(seat)->AccountID;
        match->Run(Match::TIMER_THREAD, MakeAction<ClearSimultaneousTimerAction>(clear, set, match));
    };
    Sent();
    clearFor(0);
    EXPECT_THAT(Sent(), IsEmpty());
    // The real wait stays behind to run the expiry late, as one held off the locks would.
    const engine::DelayPtr waiting = std::exchange(set->cancellationTokenSource, std::make_shared<Fired>());
    // Meets Fired instead of the real wait, so Cancel answers false. The hides still have to be
    // sent now: the late expiry finds everyone answered and sends nothing, and the countdowns
    // would stay on show.
    clearFor(1);
    EXPECT_THAT(Sent(), ElementsAre("all: HideTimer", "all: HideTimer"));
    EXPECT_THAT(hidden(*message->TimerID), ElementsAre(match->players[0]->AccountID, match->players[1]->AccountID));
    StepFor(31);
    EXPECT_THAT(Sent(), IsEmpty()) << "the late expiry, with everyone answered";
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 0);
    EXPECT_EQ(match->players[1]->ConsecutiveAITimeouts, 0);
}

TEST_F(TimerTest, OnlyTheMatchsCurrentTimerRunsOutOrIsCleared) {
    const auto asker = std::make_shared<Asker>(match->players[0], match);
    match->Run(Match::MAIN_THREAD, asker);
    const core::TimerID first = *match->TimerID;
    // A second countdown for the same offer takes the first one's place, and a clear that names another leaves it.
    auto second = std::make_shared<net::SetTimer>();
    second->TimerID = core::TimerID::New();
    second->AccountID = match->players[0]->AccountID;
    second->SelectionMessage = match->LastSelectionMessage;
    // Both countdowns start at the same moment, the first with 60 seconds and this one with 90. At
    // 61 the first would have run out and at 61 + 30 = 91 this one has, so the two steps below
    // tell them apart.
    second->Wait = 90;
    match->Write(net::Payload(second), std::nullopt);
    auto other = std::make_shared<net::ClearTimer>();
    other->TimerID = first;
    match->Write(net::Payload(other), std::nullopt);
    StepFor(61);
    EXPECT_EQ(asker->answers, 0) << "the replaced countdown";
    StepFor(30);
    EXPECT_EQ(asker->answers, 1);
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 1);

    const auto both = askBoth();
    auto elsewhere = std::make_shared<net::ClearSimultaneousTimer>();
    elsewhere->TimerID = core::TimerID::New();
    // Names the right account under a foreign timer id. If the id weren't compared, player 1 would
    // pass for having answered and the expiry would count no timeout.
    elsewhere->AccountID = match->players[1]->AccountID;
    match->Write(net::Payload(elsewhere), std::nullopt);
    answer(both->offers[0], 0);
    Sent();
    StepFor(31);
    EXPECT_EQ(match->players[1]->ConsecutiveAITimeouts, 1) << "not cleared by another timer's message";
}

TEST_F(TimerTest, AClearOfAnotherTimerHidesThatCountdownAndLeavesTheCurrentOneRunning) {
    const auto asker = std::make_shared<Asker>(match->players[0], match);
    match->Run(Match::MAIN_THREAD, asker);
    const core::TimerID current = *match->TimerID;
    // A count above zero shows whether the stale clear resets it. It must not: the 2 stays, and
    // the expiry of the current timer later makes it 3.
    match->players[0]->ConsecutiveAITimeouts = 2;
    StepFor(30);
    Sent();
    // Sent() doesn't empty this list, and hidden() expects each hide in it to name the stale
    // timer, so earlier messages have to go.
    sentMessages.clear();
    auto stale = std::make_shared<net::ClearTimer>();
    stale->TimerID = core::TimerID::New();
    match->Write(net::Payload(stale), std::nullopt);
    EXPECT_THAT(Sent(), ElementsAre("all: HideTimer"));
    // The stale clear names no account, so the hide takes the one of the current timer.
    EXPECT_THAT(hidden(*stale->TimerID), ElementsAre(match->players[0]->AccountID)) << "the current timer's player";
    EXPECT_EQ(match->TimerID, current);
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 2);
    // The current timer still runs out 60 seconds after it started.
    StepFor(29.5F);
    EXPECT_EQ(asker->answers, 0);
    StepFor(1);
    EXPECT_EQ(asker->answers, 1);
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 3);
}

TEST_F(TimerTest, ATimerMessageOfAnotherClassOrATimerThatCouldNotBeStoppedOrAnsweredFails) {
    using engine::Value;
    // Carries the name the router looks for around a plain map, so the message reaches the right
    // handler without being of its class.
    const auto named = [](const char* name) {
        return net::Payload(Value(Value::Map{{"name", name}, {"value", Value(Value::Map{})}}));
    };
    // This message and the next have an account and an offer, so the missing id is what gets them
    // refused.
    auto noTimer = std::make_shared<net::SetTimer>();
    noTimer->AccountID = match->players[0]->AccountID;
    noTimer->SelectionMessage = buttons();
    auto noSimultaneousTimer = std::make_shared<net::SetSimultaneousTimer>();
    noSimultaneousTimer->SelectionMessageMap.insert_or_assign(match->players[1]->AccountID, buttons());
    const struct {
        const char* name;
        net::Payload message;
        std::string error;
    } rows[] = {
        {"a SetTimer of another class", named("SetTimer"), "The SetTimer message is of the class"},
        {"a SetSimultaneousTimer of another class", named("SetSimultaneousTimer"),
         "The SetSimultaneousTimer message is of the class"},
        {"a ClearTimer of another class", named("ClearTimer"), "The ClearTimer message is of the class"},
        {"a SetTimer without its id", net::Payload(noTimer), "A SetTimer without a timer id could not be stopped"},
        {"a SetSimultaneousTimer without its id", net::Payload(noSimultaneousTimer),
         "A SetSimultaneousTimer without a timer id could not be stopped"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The error leaves Write and reaches the caller; it isn't just logged, as the failure of
        // an expiry is.
        EXPECT_THAT([&] { match->Write(row.message, std::nullopt); },
                    ::testing::ThrowsMessage<engine::Exception>(::testing::HasSubstr(row.error)));
    }
    // Each refusal comes before anything is changed or sent, so a failed message leaves no
    // half-set timer behind.
    EXPECT_FALSE(match->TimerID);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(TimerTest, ATimerThatNamesNoPlayerShowsItsCountdownForNobodyAndFailsWhenItRunsOut) {
    const auto asker = std::make_shared<Asker>(match->players[0], match);
    // Keeps the offer of Asker from starting a countdown of its own, so the timer written below is
    // the one running.
    match->UseTimers = false;
    match->Run(Match::MAIN_THREAD, asker);
    Sent();
    auto nobody = std::make_shared<net::SetTimer>();
    nobody->TimerID = core::TimerID::New();
    nobody->SelectionMessage = match->LastSelectionMessage;
    nobody->Wait = 30;
    EXPECT_TRUE(match->GetMessageRouter()->Handle(net::Payload(nobody), "SetTimer", std::nullopt));
    EXPECT_EQ(match->TimerID, nobody->TimerID);
    EXPECT_EQ(match->TimerType, "SetTimer");
    const auto shown = LastSent<net::DisplayTimer>();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->AccountID);
    EXPECT_EQ(shown->WaitTime, 30);
    StepFor(31);
    // The expiry has no caller to throw to, so its failure shows in the log. The match's timer id
    // is cleared all the same, and the open offer stays unanswered.
    EXPECT_EQ(failuresLogged("names no player to answer for"), 1);
    EXPECT_FALSE(match->TimerID);
    EXPECT_EQ(asker->answers, 0);
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 0);
}

TEST_F(TimerTest, ATimerWithoutItsOfferShowsItsCountdownAndCountsTheTimeoutAnsweringNothing) {
    match->Run(Match::MAIN_THREAD, MakeAction<NoopAction>(match));
    Sent();
    auto bare = std::make_shared<net::SetTimer>();
    bare->TimerID = core::TimerID::New();
    bare->AccountID = match->players[0]->AccountID;
    bare->Wait = 30;
    match->Write(net::Payload(bare), std::nullopt);
    EXPECT_EQ(match->TimerID, bare->TimerID);
    EXPECT_EQ(match->TimerType, "SetTimer");
    ASSERT_THAT(Sent(), ElementsAre("all: DisplayTimer"));
    EXPECT_EQ(LastSent<net::DisplayTimer>()->WaitTime, 30);
    StepFor(31);
    EXPECT_FALSE(match->TimerID);
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 1);
    // Gives anything the expiry may have put off time to come out. Nothing was sent since the
    // DisplayTimer, so this expiry hides no countdown either.
    StepFor(1);
    EXPECT_THAT(Sent(), IsEmpty()) << "no answer is written for no offer";
    EXPECT_EQ(testing::Logged::Take("[Timers]"), 0);
}

TEST_F(TimerTest, ASimultaneousExpiryEndsAtAnAccountThatNoPlayerHas) {
    match->Run(Match::MAIN_THREAD, MakeAction<NoopAction>(match));
    auto set = std::make_shared<net::SetSimultaneousTimer>();
    set->TimerID = core::TimerID::New();
    set->Wait = 30;
    // Entered first so that the expiry meets the unknown account before player 1. It stops at that
    // account, after the match's timer id is cleared but before the rest are answered for or
    // hidden.
    set->SelectionMessageMap.insert_or_assign(core::AccountID::New(), buttons());
    set->SelectionMessageMap.insert_or_assign(match->players[1]->AccountID, buttons());
    match->Write(net::Payload(set), std::nullopt);
    Sent();
    StepFor(31);
    EXPECT_EQ(testing::Logged::Take("No player of the match has the account"), 1);
    EXPECT_FALSE(match->TimerID);
    EXPECT_EQ(match->players[1]->ConsecutiveAITimeouts, 0) << "the player after it is not answered for";
    StepFor(1);
    EXPECT_THAT(Sent(), IsEmpty()) << "nor is any countdown hidden";
}

TEST_F(TimerTest, AClearOfAnotherClassIsHandledAndClearsNoSimultaneousTimer) {
    const auto both = askBoth();
    answer(both->offers[0], 0);
    Sent();
    const net::Payload stranger(engine::Value(engine::Value::Map{{"name", "ClearSimultaneousTimer"}}));
    // Handle answers true for a message it can't use, and nothing is logged. This differs from a
    // ClearTimer of another class, which throws.
    EXPECT_TRUE(match->GetMessageRouter()->Handle(stranger, "ClearSimultaneousTimer", std::nullopt));
    EXPECT_EQ(testing::Logged::Take("[TimerMessageRouter]"), 0);
    EXPECT_THAT(Sent(), IsEmpty());
    StepFor(31);
    EXPECT_EQ(match->players[1]->ConsecutiveAITimeouts, 1) << "the timer ran out all the same";
}

TEST_F(TimerTest, ATimerWithANegativeWaitShowsItAndNeverRunsOut) {
    const auto asker = std::make_shared<Asker>(match->players[0], match);
    match->UseTimers = false;
    match->Run(Match::MAIN_THREAD, asker);
    auto negative = std::make_shared<net::SetTimer>();
    negative->TimerID = core::TimerID::New();
    negative->AccountID = match->players[0]->AccountID;
    negative->SelectionMessage = buttons();
    // A negative wait is shown to the players as it stands and logged, but no expiry follows. The
    // timer is still the current one, so an answer or a clear has to end it.
    negative->Wait = -5;
    match->Write(net::Payload(negative), std::nullopt);
    EXPECT_EQ(LastSent<net::DisplayTimer>()->WaitTime, -5);
    EXPECT_EQ(testing::Logged::Take("negative wait"), 1);
    StepFor(61);
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 0);
    EXPECT_EQ(asker->answers, 0);
    // The player's answer still takes the countdown away.
    Sent();
    // Answers the offer of Asker, not the separate one put into the timer message; the current
    // countdown is hidden all the same.
    answer(match->LastSelectionMessage, 0);
    EXPECT_EQ(asker->answers, 1);
    EXPECT_EQ(LastSent<net::HideTimer>()->TimerID, negative->TimerID);

    auto both = std::make_shared<net::SetSimultaneousTimer>();
    both->TimerID = core::TimerID::New();
    both->Wait = -1;
    both->SelectionMessageMap.insert_or_assign(match->players[1]->AccountID, buttons());
    match->Write(net::Payload(both), std::nullopt);
    EXPECT_EQ(testing::Logged::Take("negative wait"), 1);
    StepFor(61);
    EXPECT_EQ(match->players[1]->ConsecutiveAITimeouts, 0);
    // Once all have answered, the countdowns go all the same, and only once.
    Sent();
    // The first clear is the last answer owed and sends the hide. The second finds that done and
    // adds nothing, so one HideTimer is expected from two clears.
    for (int clear = 0; clear < 2; ++clear) {
        auto answered = std::make_shared<net::ClearSimultaneousTimer>();
        answered->TimerID = both->TimerID;
        answered->AccountID = match->players[1]->AccountID;
        match->Write(net::Payload(answered), std::nullopt);
    }
    EXPECT_THAT(Sent(), ElementsAre("all: HideTimer"));
}

TEST_F(TimerTest, ADisposedMatchIsNotAnsweredFor) {
    const auto asker = std::make_shared<Asker>(match->players[0], match);
    match->Run(Match::MAIN_THREAD, asker);
    // Set while the countdown runs, so the expiry itself has to notice it and leave the count at
    // 0.
    match->MatchDisposed = true;
    StepFor(61);
    EXPECT_EQ(match->players[0]->ConsecutiveAITimeouts, 0);
    // A weak pointer, so that the test doesn't keep the match alive itself. The first asker is
    // still held by its local variable at the end, so the last check also shows that an action
    // doesn't own its match.
    const std::weak_ptr<testing::TestMatch> released = match;
    match->MatchDisposed = false;
    match->Run(Match::MAIN_THREAD, std::make_shared<Asker>(match->players[1], match));
    // Drops the fixture's pointer while a countdown for player 1 is running. Once the step of 61
    // seconds has passed its end, neither the wait nor the parked action may hold the match any
    // longer.
    match.reset();
    StepFor(61);
    EXPECT_TRUE(released.expired());
}

}  // namespace
}  // namespace kvr::rules
