/*
 * Plays whole matches of the edition on the test engine and checks them from the message stream as
 * well as from the final state. WatchedMatch sits on the match's dispatcher: a message is logged,
 * examined by hear, and only then passed to the scripted seat. An offer to the person stores a
 * snapshot of the board, and the next DiscardHand sequence compares the board with it. The
 * fixture's play restarts the engine before it builds a match, so that nothing carries over from
 * the one before. The last two tests wire dispatchers of their own, for two seats on one device
 * and for a seat that lets an offer run out.
 */
#include <set>

#include "data/rules/rv_game_options.h"
#include "engine/time/time.h"
#include "net/json/json.h"
#include "net/records/entity_messages.h"
#include "net/records/sequence_messages.h"
#include "net/records/serialized_game_state.h"
#include "net/selection/selection_messages.h"
#include "net/selection/selection_timers.h"
#include "support/rules/edition/edition_match.h"
#include "support/rules/edition/scripted_seat.h"
#include "support/rules/played_match.h"
#include "support/rules/rules_test.h"

namespace kvr::testing {
namespace {

using rules::EntityPtr;

std::vector<core::EntityID> idsOf(const EntityPtr& pile) {
    std::vector<core::EntityID> ids;
    for (const EntityPtr& child : pile->Children()) ids.push_back(child->EntityID);
    return ids;
}

// An absent id is in no list, so a pass, or an answer without an aim, needs no separate test in
// checkPlay.
bool contains(const std::vector<core::EntityID>& ids, const std::optional<core::EntityID>& id) {
    return id && std::ranges::find(ids, *id) != ids.end();
}

/// The board as the person's play may change it, when an offer reaches the person.
struct Before {
    int score = 0;
    int otherScore = 0;
    std::vector<core::EntityID> hand, discard, row;
    // Deck and discard together, because a Scout is expected to draw as long as either of them
    // holds a card.
    std::size_t drawable = 0;
    std::size_t marketDeck = 0;
    // Counts what the match has registered, so a trashed card shows up as exactly one fewer.
    std::size_t entities = 0;
};

/// One match of the edition against a scripted person, watched from that person's side: what it was told, and
/// whether each of its plays did what its card says.
class WatchedMatch {
public:
    WatchedMatch(int seed, std::optional<int> turns)
        : account(core::AccountID::New()),
          match(EditionMatch::Create(EditionMatch::InitData(account, "Ash", seed, turns))),
          seat(match, account, seed) {
        // The dispatcher holds a plain pointer to this object, which therefore must not move once
        // it is built; play hands it out through a unique_ptr for that reason.
        match->SetMessageDispatcher([this](const std::optional<core::AccountID>& to, const rules::MessagePtr& sent) {
            // The addressee is logged as a role instead of an account id, so a line begins the
            // same way whichever account the match was given.
            const engine::Instance held = engine::InstanceOf(*sent);
            log.push_back((to ? (*to == account ? "person" : "other") : "all") + std::string(": ") +
                          net::JSON::ToJSON(*held.type, held.object, false));
            // The seat hears the message last: the sight check and the snapshot have to see the
            // board before the seat has a chance to answer and change it.
            hear(to, RulesTest::unwrapped(sent));
            seat.Hear(to, sent);
        });
    }

    rules::PlayerEntityPtr person() const { return match->Players.at(0); }

    void hear(const std::optional<core::AccountID>& to, const std::shared_ptr<core::KVREvent>& message) {
        // A message without an addressee goes to everyone, so it counts as told to the person too.
        const bool toPerson = !to || *to == account;
        if (const auto introduced = std::dynamic_pointer_cast<net::EntityIntroduced>(message)) {
            // Kept apart because the seeded test wants this set empty: an introduction sent to
            // everyone would show a card to both players at once.
            if (!to) introducedToAll.insert(*introduced->EntityID);
            if (toPerson) known.insert(*introduced->EntityID);
        } else if (const auto reset = std::dynamic_pointer_cast<net::AttributesReset>(message); reset && toPerson) {
            // A reset takes back what the person was told, so the card counts as unknown until it
            // is introduced again.
            known.erase(*reset->EntityID);
        } else if (const auto start = std::dynamic_pointer_cast<net::StartSequence>(message)) {
            // Turns of both players are counted here, whoever the message is addressed to.
            if (start->Name == "StartTurn") ++turnsStarted;
            // At this point the played card has had its effect and the hand has not been cleared
            // yet. During the other player's turn before is empty, so that discard is not compared
            // with anything.
            if (start->Name == "DiscardHand" && before) checkPlay();
        } else if (const auto offer = std::dynamic_pointer_cast<net::SelectionWithTargetsRequired>(message)) {
            // An offer to the other seat, or one without an addressee, does not match and leaves
            // the snapshot alone.
            if (to == account) {
                checkSight();
                before = snapshot();
            }
        }
    }

    Before snapshot() const {
        const auto pile = [&](const char* name) { return match->PileOf(person(), name); };
        // The values are matched to the fields of Before by position. Swapping two of the same
        // type, such as hand and discard, would still compile and make checkPlay compare the wrong
        // piles.
        return {EditionMatch::ScoreOf(*person()),
                EditionMatch::ScoreOf(*match->Players.at(1)),
                idsOf(pile("Hand")),
                idsOf(pile("Discard")),
                idsOf(match->MarketRow),
                pile("Deck")->Children().size() + pile("Discard")->Children().size(),
                match->MarketDeck->Children().size(),
                match->Entities.size()};
    }

    /// What the person knows is exactly what it may see, and its state tells that much.
    void checkSight() {
        ++sightChecks;
        for (const auto& [id, entity] : match->Entities) {
            if (!dynamic_cast<const EditionCard*>(entity.get())) continue;
            const EntityPtr pile = entity->GetParent();
            // The discard is matched by name, so both players' discards are open, while the hand
            // is matched by identity, so only the person's own is. Cards in the decks and in the
            // other hand must be unknown.
            const bool sees =
                pile == match->MarketRow || pile->Name == "Discard" || pile == match->PileOf(person(), "Hand");
            // The set built from messages and the match's own record are both held against the
            // same rule, so neither can drift from the other unnoticed.
            EXPECT_EQ(known.contains(id), sees) << entity->Name << " in " << entity->GetParent()->Name;
            EXPECT_EQ(match->Knows(account, id), sees);
        }
        const auto state = match->StateFor(account);
        // Walks the serialised tree with an explicit stack; the order of visits does not matter.
        // The raw pointers stay valid because state holds the tree until the walk is over.
        std::vector<const net::SerializedEntity*> pending{state->Entities.get()};
        while (!pending.empty()) {
            const net::SerializedEntity& record = *pending.back();
            pending.pop_back();
            for (const auto& child : record.Children) pending.push_back(child.get());
            const EntityPtr& entity = match->Entities.at(record.EntityID);
            const bool card = dynamic_cast<const EditionCard*>(entity.get()) != nullptr;
            // Piles and players are introduced in every state, a card only if the person was told
            // of it. The name must be missing from a record that is not introduced, or the state
            // would give the card away.
            EXPECT_EQ(record.Introduced(), !card || known.contains(record.EntityID)) << entity->Name;
            EXPECT_EQ(record.EntityName.has_value(), record.Introduced());
        }
    }

    /// The card that the person chose did what it says, and a pass or a stray answer did nothing.
    void checkPlay() {
        // Takes the snapshot and empties before in one step, so one offer is checked once. The
        // caller must have made sure that a snapshot is there.
        const Before was = *std::exchange(before, std::nullopt);
        const Before now = snapshot();
        // The last answer is taken as the reply to the recorded offer, so the seat must have
        // answered by the time the hand is discarded.
        const ScriptedSeat::Answer& answer = seat.answers.back();
        const EntityPtr* chosen = answer.card ? match->Entities.TryGet(*answer.card) : nullptr;
        const auto* card = chosen ? dynamic_cast<const EditionCard*>(chosen->get()) : nullptr;
        std::optional<CardKind> kind;
        // The kind stays empty unless the chosen card was in the person's hand. An answer that
        // names a card of the market row, for example, finds a card but no kind, is counted as
        // "nothing", and must leave the board as it was.
        if (card && contains(was.hand, answer.card)) kind = card->Kind;
        // Aims are judged by the old board, since a bought card has already left the row by now.
        const bool aimedRow = contains(was.row, answer.aim);
        const bool aimedDiscard = contains(was.discard, answer.aim);
        ++plays[kind ? NameOf(*kind) : "nothing"];

        EXPECT_EQ(now.score, was.score + (kind == CardKind::Coin ? 1 : 0));
        EXPECT_EQ(now.otherScore, was.otherScore);
        const bool scouted = kind == CardKind::Scout && was.drawable > 0;
        // The played card still counts as part of the hand here. A hand of 5 stays 5 after a Coin
        // and becomes 6 after a Scout that had something to draw.
        EXPECT_EQ(now.hand.size(), was.hand.size() + (scouted ? 1 : 0));
        if (kind == CardKind::Buy && aimedRow) {
            EXPECT_TRUE(contains(now.discard, answer.aim));
            EXPECT_FALSE(contains(now.row, answer.aim));
            // The row is refilled from the market deck while that lasts. With 5 in the row and 3
            // in the deck, a purchase leaves 5 and 2; with an empty deck it leaves 4 and 0.
            EXPECT_EQ(now.row.size(), was.marketDeck > 0 ? was.row.size() : was.row.size() - 1);
            EXPECT_EQ(now.marketDeck, was.marketDeck > 0 ? was.marketDeck - 1 : 0);
        } else if (kind == CardKind::Trash && aimedDiscard) {
            // A trashed card leaves the match altogether instead of moving to another pile.
            EXPECT_FALSE(match->Entities.contains(*answer.aim));
            EXPECT_EQ(now.discard.size(), was.discard.size() - 1);
            EXPECT_EQ(now.entities, was.entities - 1);
        } else {
            // Also reached by a Buy or a Trash without a valid aim, which must change neither the
            // row nor the number of entities.
            EXPECT_EQ(now.row, was.row);
            EXPECT_EQ(now.entities, was.entities);
            // A Scout that drew is excused, because the drawable cards include the discard and
            // drawing may use it up.
            if (!scouted) EXPECT_EQ(now.discard, was.discard);
        }
    }

    // The order of these three declarations matters: members are initialised in it, the match
    // needs the account, and the seat needs both.
    core::AccountID account;
    std::shared_ptr<EditionMatch> match;
    ScriptedSeat seat;
    std::vector<std::string> log;
    std::set<core::EntityID> known;
    std::set<core::EntityID> introducedToAll;
    std::optional<Before> before;
    std::map<std::string, int> plays;
    int turnsStarted = 0;
    int sightChecks = 0;
};

class EditionRulesTest : public EngineTest {
public:
    // Serves the tests that create their match directly; play registers the types again after its
    // restart.
    EditionRulesTest() { RegisterRulesTypes(); }

    /// On an engine of its own, whose hand clock starts at the same moment.
    std::unique_ptr<WatchedMatch> play(int seed, std::optional<int> turns = 3) {
        Restart();
        RegisterRulesTypes();
        auto watched = std::make_unique<WatchedMatch>(seed, turns);
        watched->match->Start();
        // A fatal assertion cannot be used in a function that returns a value, so the seeded test
        // asserts the end again before it reads the results. The limit turns a stalled match into
        // a failure instead of an endless loop.
        EXPECT_TRUE(StepUntil([&] { return watched->match->Ended(); }, 600)) << "seed " << seed;
        return watched;
    }
};

TEST_F(EditionRulesTest, SeededMatchesAgainstAScriptedPersonPlayTheirTurnsAndEndWithTheScores) {
    struct Row {
        int seed;
        std::optional<int> turns;
        // Turns for each player; a match created without a number of turns is expected to last 6.
        int expected;
    };
    std::map<std::string, int> plays;
    int strays = 0;
    for (const Row& row :
         {Row{1, std::nullopt, 6}, Row{2, 2, 2}, Row{3, 9, 9}, Row{4, 9, 9}, Row{5, 9, 9}, Row{6, 9, 9}, Row{7, 9, 9},
          Row{8, 9, 9}, Row{9, 9, 9}, Row{10, 9, 9}, Row{11, 9, 9}, Row{12, 9, 9}}) {
        const auto watched = play(row.seed, row.turns);
        const EditionMatch& match = *watched->match;
        ASSERT_TRUE(match.Ended()) << row.seed;
        // Both players' turns start a sequence, but only the person's offers trigger a sight
        // check: 9 turns give 18 starts and 9 checks.
        EXPECT_EQ(watched->turnsStarted, 2 * row.expected) << row.seed;
        EXPECT_EQ(watched->sightChecks, row.expected) << row.seed;
        EXPECT_TRUE(watched->introducedToAll.empty()) << "every introduction names its player";

        const EditionResults& results = *match.Results;
        ASSERT_EQ(results.scores.size(), 2U);
        for (std::size_t seat = 0; seat < 2; ++seat) {
            EXPECT_EQ(results.scores[seat].first, match.Players[seat]->AccountID);
            EXPECT_EQ(results.scores[seat].second, EditionMatch::ScoreOf(*match.Players[seat]));
        }
        const auto [first, second] = std::pair(results.scores[0].second, results.scores[1].second);
        EXPECT_EQ(results.draw, first == second);
        if (first != second) {
            // With scores of 4 and 7 the comparison is false, so index 1 wins. A draw skips this
            // block.
            const core::AccountID& winner = results.scores[first > second ? 0 : 1].first;
            EXPECT_THAT(results.winners, ::testing::ElementsAre(winner));
            EXPECT_EQ(results.losers.size(), 1U);
            EXPECT_FALSE(results.losers.contains(winner));
        }
        EXPECT_GT(first + second, 0) << row.seed;
        // Summed over all the matches, as the check after the loop asks for each kind to turn up
        // somewhere, not in each match.
        for (const auto& [kind, count] : watched->plays) plays[kind] += count;
        strays += watched->seat.strays;
    }
    // The seeds reach every card, passes and stray answers.
    for (const char* kind : {"Coin", "Scout", "Buy", "Trash", "nothing"}) EXPECT_GT(plays[kind], 0) << kind;
    EXPECT_GT(strays, 0);
}

TEST_F(EditionRulesTest, ASeedReplaysTheSameMatchAndAnotherSeedAnother) {
    // Account ids are made anew for each match, so the logs are compared only after
    // WithNumberedIDs has been applied to them.
    const std::vector<std::string> first = WithNumberedIDs(play(21)->log);
    // Two empty logs would also be equal, so the first must have some length for the comparison to
    // mean anything.
    EXPECT_GT(first.size(), 100U);
    EXPECT_EQ(WithNumberedIDs(play(21)->log), first);
    EXPECT_NE(WithNumberedIDs(play(22)->log), first);
}

TEST_F(EditionRulesTest, APassAndPlayMatchOfTwoSeatsOnOneDevicePlaysToItsEnd) {
    const core::AccountID first = core::AccountID::New();
    const core::AccountID second = core::AccountID::New();
    auto mid = std::make_shared<app::MatchInitData>(core::GameID::New());
    mid->randomSeed = 31;
    mid->AddPlayer(app::PlayerMatchInitData("Ash", first));
    mid->AddPlayer(app::PlayerMatchInitData("Birch", second));
    mid->AddOption(data::RVGameOptions::IsPassAndPlay, "True");
    mid->AddOption(EditionMatch::TurnsOption, "5");
    const auto match = EditionMatch::Create(mid);
    ASSERT_TRUE(match->IsPassAndPlay());

    // Each seat answers its own offers, and every answer enters as the host writes it: a copy through the codec that
    // names no account, since the one account that the device is signed in with is not the seat that answers.
    std::vector<std::unique_ptr<ScriptedSeat>> seats;
    for (const auto& [account, seed] : {std::pair(first, 3), std::pair(second, 4)}) {
        auto seat = std::make_unique<ScriptedSeat>(match, account, seed);
        // The sink holds the match weakly, so a seat's callback does not prolong its life, and an
        // answer that comes after its end is dropped.
        seat->answerSink = [weak = std::weak_ptr<EditionMatch>(match)](const net::Payload& answer) {
            if (const auto owner = weak.lock()) {
                owner->Write(net::JSON::Deserialize(net::JSON::ToJSON(answer)), std::nullopt);
            }
        };
        seats.push_back(std::move(seat));
    }
    match->SetMessageDispatcher([&seats](const std::optional<core::AccountID>& to, const rules::MessagePtr& sent) {
        for (const auto& seat : seats) seat->Hear(to, sent);
    });
    match->Start();
    ASSERT_TRUE(StepUntil([&] { return match->Ended(); }, 600)) << "the match stalled";
    // One answer for each of the 5 turns, for both seats.
    for (const auto& seat : seats) EXPECT_EQ(seat->answers.size(), 5U);
    EXPECT_EQ(testing::Logged::Take("could not find a matching response"), 0);
    const EditionResults& results = *match->Results;
    ASSERT_EQ(results.scores.size(), 2U);
    EXPECT_EQ(results.scores[1].first, second);
    EXPECT_GT(results.scores[0].second + results.scores[1].second, 0);
}

TEST_F(EditionRulesTest, ATimedMatchAnswersForAnIdleSeatWhenItsTimeRunsOutAndGoesOn) {
    const core::AccountID account = core::AccountID::New();
    const auto mid = EditionMatch::InitData(account, "Ash", 5, 3);
    mid->AddOption(EditionMatch::TimedOption, "True");
    const auto match = EditionMatch::Create(mid);
    ScriptedSeat seat(match, account, 5);
    // The person lets the second offer run out and answers the others.
    int offers = 0;
    seat.answerSink = [&offers, weak = std::weak_ptr<EditionMatch>(match), account](const net::Payload& answer) {
        const auto owner = weak.lock();
        // Counts the seat's answers and withholds the second: the first is written, the second
        // dropped, the third written.
        if (owner && ++offers != 2) owner->Write(answer, account);
    };
    std::vector<float> offeredAt;
    std::vector<int> timeoutsWhenOffered;
    std::vector<std::shared_ptr<net::DisplayTimer>> shown;
    std::vector<std::shared_ptr<net::HideTimer>> hidden;
    match->SetMessageDispatcher([&](const std::optional<core::AccountID>& to, const rules::MessagePtr& sent) {
        // The casts need the inner message, while the seat is given the message as it was sent.
        const auto inner = RulesTest::unwrapped(sent);
        if (auto display = std::dynamic_pointer_cast<net::DisplayTimer>(inner)) shown.push_back(std::move(display));
        if (auto hide = std::dynamic_pointer_cast<net::HideTimer>(inner)) hidden.push_back(std::move(hide));
        if (to == account && std::dynamic_pointer_cast<net::SelectionWithTargetsRequired>(inner)) {
            // Time and timeout count are read before the seat hears the offer, so they show the
            // state that the offer found.
            offeredAt.push_back(engine::Time::Now());
            timeoutsWhenOffered.push_back(match->Players.at(0)->ConsecutiveAITimeouts);
        }
        seat.Hear(to, sent);
    });
    match->Start();
    ASSERT_TRUE(StepUntil([&] { return match->Ended(); }, 600)) << "the match stalled";

    ASSERT_EQ(offeredAt.size(), 3U);
    // The second offer is the one that runs out, so the count is still 0 when it arrives and 1
    // when the third does.
    EXPECT_THAT(timeoutsWhenOffered, ::testing::ElementsAre(0, 0, 1));
    // The gap covers the full wait of 60 plus the automated seat's turn, for which less than 1 is
    // allowed. The gap before it shows that a prompt answer does not wait for the timer.
    EXPECT_GE(offeredAt[2] - offeredAt[1], 60) << "the idle offer was answered when its time ran out";
    EXPECT_LT(offeredAt[2] - offeredAt[1], 61);
    EXPECT_LT(offeredAt[1] - offeredAt[0], 1);
    EXPECT_EQ(match->Players.at(0)->ConsecutiveAITimeouts, 0) << "the last answer in time starts the count again";
    // A countdown for each offer to the person, none for the automated seat; the two answered in time hide theirs.
    ASSERT_EQ(shown.size(), 3U);
    for (const auto& display : shown) {
        EXPECT_EQ(display->AccountID, account);
        EXPECT_EQ(display->WaitTime, 60);
    }
    ASSERT_EQ(hidden.size(), 2U);
    // shown[1] belongs to the offer that ran out, so the two hide messages pair with indexes 0 and
    // 2.
    EXPECT_EQ(hidden[0]->TimerID, shown[0]->TimerID);
    EXPECT_EQ(hidden[1]->TimerID, shown[2]->TimerID);
    EXPECT_FALSE(match->TimerID);
    ASSERT_EQ(match->Results->scores.size(), 2U);
}

}  // namespace
}  // namespace kvr::testing
