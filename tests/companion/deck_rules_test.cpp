/*
 * Checks the deck rules as plain functions on a DeckState, without scenes or animation. A move is
 * several calls in a fixed order, so the tests write it as a string of step letters that play
 * applies one by one. Chance comes from a ScriptedRandom that hands out the numbers of a test row,
 * and the move table also fails when numbers are left over. The later tests turn states into saves
 * and back, and check which saves are accepted.
 */
#include <gmock/gmock.h>

#include <deque>

#include "companion/deck/deck_rules.h"
#include "engine/base/exceptions.h"

namespace kvr::companion {
namespace {

/// Gives the keys and the picks that a row names, in order, and fails a test that asks for more or out of range.
class ScriptedRandom final : public DeckRandom {
public:
    ScriptedRandom(std::deque<float> values, std::deque<int> picks)
        : values(std::move(values)), picks(std::move(picks)) {}

    float Value() override { return take(values); }
    /// A pick of -1 stands for the highest that the range allows.
    int Range(int min, int max) override {
        const int scripted = take(picks);
        // max is exclusive, so a scripted -1 in a range from 0 to 2 gives 1. The bounds are
        // checked after this, which also catches an empty range.
        const int pick = scripted == -1 ? max - 1 : scripted;
        if (pick < min || pick >= max) throw engine::ArgumentOutOfRangeException("The pick is out of range.");
        return pick;
    }

    bool Spent() const { return values.empty() && picks.empty(); }

private:
    template <class T>
    static T take(std::deque<T>& script) {
        if (script.empty()) throw engine::InvalidOperationException("The script has run out.");
        const T next = script.front();
        script.pop_front();
        return next;
    }

    std::deque<float> values;
    std::deque<int> picks;
};

/// Card 3 asks for a reshuffle and card 5 is the market-row card.
const CardFaces faces{{1}, {2}, {3, true}, {4}, {5, false, true}};

/// Applies each step, and tells what each step that answers said: 1 or 0.
std::string play(DeckState& state, std::string_view steps, DeckRandom& random) {
    // Only D, U, L, p and q answer, so the result is shorter than the steps: DLcp gives three
    // digits, for D, L and p.
    std::string said;
    const auto note = [&](bool answer) { said += answer ? '1' : '0'; };
    for (const char step : steps) {
        switch (step) {
            case 'D':
                note(BeginDraw(state));
                break;
            case 'U':
                note(BeginUndo(state));
                break;
            case 'L':
                note(LiftPresented(state));
                break;
            case 'k':
                LandPlaced(state, PileName::Deck);
                break;
            case 'c':
                LandPlaced(state, PileName::Discard);
                break;
            case 'p':
                // The flag marks a draw: presenting the last card or the reshuffle card then makes
                // a reshuffle due, which an undo's presentation does not. The answer is 1 when
                // nothing was drawn because a reshuffle has to run first. That is why a draw with
                // one due answers 011: D takes nothing, L still lifts the presented card, and p
                // asks for the reshuffle.
                note(PresentDrawn(state, faces, true));
                break;
            case 'q':
                note(PresentDrawn(state, faces, false));
                break;
            case 'G':
                GatherForReshuffle(state);
                break;
            case 'S':
                Shuffle(state, faces, random);
                break;
            default:
                throw engine::ArgumentException(std::string("No step ") + step);
        }
    }
    return said;
}

// A draw in the order of its animation: the card leaves the deck, the presented one lands on the discard pile, and
// the drawn one is presented. An undo lays the presented card back on the deck.
constexpr std::string_view Draw = "DLcp";
constexpr std::string_view Undo = "ULkq";

TEST(DeckRules, EachMoveLeavesThesePilesFlagsAndKnownCards) {
    // Piles run from the bottom up, so drawing from {1, 2, 4} takes 4. keys holds one sort value
    // for each card of a shuffled deck, and picks the position with which a reshuffle card on top
    // trades places. For {1, 2, 4, 3} the rising keys keep the order, and pick 0 swaps 3 with 1,
    // giving {3, 2, 4, 1}.
    const struct {
        const char* rule;
        DeckState given;
        std::string steps;
        std::deque<float> keys;
        std::deque<int> picks;
        DeckState expected;
        std::string said;
    } rows[] = {
        {"a draw presents the deck's top",
         {.deck = {1, 2, 4}},
         std::string(Draw),
         {},
         {},
         {.deck = {1, 2}, .presented = 4},
         "100"},
        {"a draw discards the presented card",
         {.deck = {1, 2}, .presented = 4},
         std::string(Draw),
         {},
         {},
         {.deck = {1}, .discard = {4}, .presented = 2},
         "110"},
        {"the last card asks for a reshuffle",
         {.deck = {1}, .presented = 2},
         std::string(Draw),
         {},
         {},
         {.discard = {2}, .presented = 1, .needReshuffle = true},
         "110"},
        {"the reshuffle card asks for one with cards left",
         {.deck = {1, 3}},
         std::string(Draw),
         {},
         {},
         {.deck = {1}, .presented = 3, .needReshuffle = true},
         "100"},
        {"a due reshuffle draws nothing and runs first",
         {.deck = {1}, .presented = 3, .needReshuffle = true},
         std::string(Draw),
         {},
         {},
         {.deck = {1}, .discard = {3}, .needReshuffle = true},
         "011"},
        {"a draw reveals one known card",
         {.deck = {1, 2}, .topCardsKnown = 2},
         "D",
         {},
         {},
         {.deck = {1}, .drawn = 2, .topCardsKnown = 1},
         "1"},
        {"no draw reveals below none", {.needReshuffle = true}, "D", {}, {}, {.needReshuffle = true}, "0"},
        {"an undo swaps the presented card for the discard's top",
         {.deck = {1}, .discard = {2, 4}, .presented = 5, .needReshuffle = true},
         std::string(Undo),
         {},
         {},
         {.deck = {1, 5}, .discard = {2}, .presented = 4, .topCardsKnown = 1},
         "110"},
        {"an undo with an empty discard puts the card back",
         {.deck = {1}, .presented = 2},
         std::string(Undo),
         {},
         {},
         {.deck = {1, 2}, .topCardsKnown = 1},
         "010"},
        {"an undo that brings the reshuffle card back asks for nothing",
         {.deck = {1}, .discard = {3}, .presented = 2},
         std::string(Undo),
         {},
         {},
         {.deck = {1, 2}, .presented = 3, .topCardsKnown = 1},
         "110"},
        {"an undo knows no more cards than the deck holds",
         {.deck = {1, 2}, .discard = {4}, .topCardsKnown = 2},
         "U",
         {},
         {},
         {.deck = {1, 2}, .drawn = 4, .topCardsKnown = 2},
         "1"},
        {"a shuffle sorts by key and keeps equal keys in order",
         {.deck = {1, 2, 4}, .topCardsKnown = 2},
         "S",
         {0.5F, 0.5F, 0.1F},
         {},
         {.deck = {4, 1, 2}},
         ""},
        {"a shuffle takes the reshuffle card off the top",
         {.deck = {1, 3, 2}},
         "S",
         {0.2F, 1.0F, 0.0F},
         {1},
         {.deck = {2, 3, 1}},
         ""},
        {"the reshuffle card goes below the top, never to it",
         {.deck = {1, 2, 3}},
         "S",
         {0.1F, 0.2F, 0.3F},
         {-1},
         {.deck = {1, 3, 2}},
         ""},
        {"a deck of reshuffle cards alone stays as it is",
         {.deck = {3}, .needReshuffle = true},
         "S",
         {0.7F},
         {},
         {.deck = {3}},
         ""},
        {"a reshuffle gathers the presented card and the discard",
         {.deck = {1}, .discard = {2, 4}, .presented = 3, .needReshuffle = true, .topCardsKnown = 1},
         "G",
         {},
         {},
         {.deck = {1, 2, 4, 3}, .needReshuffle = true, .topCardsKnown = 1, .reshuffling = true},
         ""},
        {"and its shuffle ends it",
         {.deck = {1, 2, 4, 3}, .needReshuffle = true, .reshuffling = true},
         "S",
         {0.1F, 0.2F, 0.3F, 0.4F},
         {0},
         {.deck = {3, 2, 4, 1}},
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        DeckState state = row.given;
        ScriptedRandom random(row.keys, row.picks);
        EXPECT_EQ(play(state, row.steps, random), row.said);
        EXPECT_EQ(state, row.expected);
        // The matcher names the element that differs, which makes a wrong order easier to read
        // than two unequal states.
        EXPECT_THAT(state.deck, ::testing::ElementsAreArray(row.expected.deck));
        // Leftover numbers mean that the rules asked for fewer keys or picks than the row expects.
        EXPECT_TRUE(random.Spent());
    }
}

TEST(DeckRules, AShuffleKeepsTheOrderOfEqualKeysInADeckOfAnySize) {
    DeckState state;
    // Common std::sort implementations finish short ranges with an insertion sort, which keeps
    // equal keys in order, so three cards would not reveal an unstable sort. These ids are not in
    // faces either, so no card counts as the reshuffle card and the script needs no pick.
    for (int id = 100; id < 140; ++id) state.deck.push_back(id);
    const CardIds dealt = state.deck;
    ScriptedRandom random(std::deque<float>(dealt.size(), 0.5F), {});
    Shuffle(state, faces, random);
    EXPECT_EQ(state.deck, dealt);
}

TEST(DeckRules, ANewDeckHoldsTheMarketRowCardOnlyWithTheOption) {
    for (const bool withMarketRow : {true, false}) {
        ScriptedRandom random({0.1F, 0.2F, 0.3F, 0.4F, 0.5F}, {});
        // Four cards need four keys, so one is used up first. The remaining 0.2 to 0.5 still rise
        // and keep the cards in the order of faces. Card 4 or 5 ends on top, never the reshuffle
        // card 3, so the empty list of picks is enough.
        if (!withMarketRow) random.Value();
        const DeckState state = NewDeck(faces, withMarketRow, random);
        EXPECT_EQ(state.deck, withMarketRow ? CardIds({1, 2, 3, 4, 5}) : CardIds({1, 2, 3, 4})) << withMarketRow;
    }
}

TEST(DeckRules, TheMarketRowCardNamesTwoDifferentPositionsLowerFirst) {
    // The second pick is repeated until it differs from the first: {2, 2, 2, 4} passes over two
    // repeats and names 2 and 4. The pair is then put in order, so {3, 1} comes back as 1 and 3.
    const struct {
        int positions;
        std::deque<int> picks;
        std::pair<int, int> expected;
    } rows[] = {{5, {3, 1}, {1, 3}}, {5, {2, 2, 2, 4}, {2, 4}}, {2, {1, 0}, {0, 1}}};
    for (const auto& [positions, picks, expected] : rows) {
        ScriptedRandom random({}, picks);
        EXPECT_EQ(MarketRowPicks(positions, random), expected);
        EXPECT_TRUE(random.Spent());
    }
    // One position can give no second one: refused before anything is drawn.
    ScriptedRandom one({}, {0, 0, 0});
    EXPECT_THROW(MarketRowPicks(1, one), engine::InvalidOperationException);
    EXPECT_FALSE(one.Spent());
}

TEST(DeckRules, OnlyAKnownTopOffersAReshuffleAndOnlyARestingDeckIsSaved) {
    EXPECT_FALSE(CanManualReshuffle({.topCardsKnown = 0}));
    EXPECT_TRUE(CanManualReshuffle({.topCardsKnown = 1}));
    EXPECT_FALSE(CanUndo({.deck = {1, 2}})) << "nothing drawn yet";
    EXPECT_FALSE(CanUndo({.deck = {1}, .drawn = 2})) << "the first card is still on its way";
    EXPECT_TRUE(CanUndo({.deck = {1}, .presented = 2})) << "the drawn card goes back";
    EXPECT_TRUE(CanUndo({.deck = {1}, .discard = {2}})) << "the discarded card comes back";

    // A card in drawn or placed is between piles, and a gathered deck still awaits its shuffle; a
    // state like that must not be saved. A due reshuffle alone does not prevent saving.
    const struct {
        DeckState state;
        bool maySave;
    } rows[] = {
        {{.deck = {1}}, true},
        {{.deck = {1}, .presented = 2}, true},
        {{.deck = {1}, .drawn = 2}, false},
        {{.deck = {1}, .placed = 2}, false},
        {{.deck = {1, 2}, .reshuffling = true}, false},
        {{.presented = 1, .needReshuffle = true}, true},
        // The card that asked for the reshuffle has landed on the discard pile.
        {{.deck = {1}, .discard = {2}, .needReshuffle = true}, true},
        {{.discard = {1, 2}, .needReshuffle = true}, true},
    };
    for (const auto& [state, maySave] : rows) {
        EXPECT_EQ(MaySave(state), maySave) << ::testing::PrintToString(state.deck) << state.drawn << state.placed;
    }
}

TEST(DeckRules, ASaveLoadsEachOfItsCardsOnceAndSkipsEveryOtherEntry) {
    const std::optional<DeckState> dealtAfresh;
    // The last entry of a saved deck is the presented card, or -1 for none. Unknown ids and
    // repeats are dropped one by one: 9 disappears from {1, 2, 9, 4, -1}, and a 3 found in both
    // piles stays in the deck only. The count of known cards is held between 0 and the size of the
    // deck, so 99 becomes 4 and -3 becomes 0. Two known cards out of five are too few, and such a
    // save is refused.
    const struct {
        SavedDeck saved;
        std::optional<DeckState> loaded;
    } rows[] = {
        {{.deck = {1, 2, 9, 4, -1}, .discard = {3}}, DeckState{.deck = {1, 2, 4}, .discard = {3}}},
        {{.deck = {1, 2, -1, 4, -1}, .discard = {3, -2}}, DeckState{.deck = {1, 2, 4}, .discard = {3}}},
        {{.deck = {1, 2, 3, -1}, .discard = {3, 4}}, DeckState{.deck = {1, 2, 3}, .discard = {4}}},
        {{.deck = {1, 2, 3, 4, 5, -1}, .discard = {1}}, DeckState{.deck = {1, 2, 3, 4, 5}}},
        // Dealt without the market-row card, with a card presented.
        {{.deck = {1, 2, 4, 3}}, DeckState{.deck = {1, 2, 4, 3}}},
        {{.needReshuffle = true, .topCardsKnown = 99, .deck = {1, 2, 3, 4, -1}},
         DeckState{.deck = {1, 2, 3, 4}, .needReshuffle = true, .topCardsKnown = 4}},
        {{.topCardsKnown = -3, .deck = {1, 2, 3, 4, -1}}, DeckState{.deck = {1, 2, 3, 4}}},
        {{.deck = {1, -1}, .discard = {4}}, dealtAfresh},
        {{.deck = {-1}, .discard = {}}, dealtAfresh},
        {{.deck = {9, 9, 9, -1}, .discard = {-2, 0}}, dealtAfresh},
    };
    for (const auto& [saved, loaded] : rows) {
        SCOPED_TRACE(::testing::PrintToString(saved.deck) + ::testing::PrintToString(saved.discard));
        // LoadSave runs only on a save that CanLoadSave has accepted; an empty loaded marks the
        // rows that must be refused.
        ASSERT_EQ(CanLoadSave(saved, faces), loaded.has_value());
        if (loaded) EXPECT_EQ(LoadSave(saved, faces), loaded);
    }
}

TEST(DeckRules, ASaveAtRestLoadsAsItWasWithThePresentedCardOnTheDeck) {
    // The presented card is saved as the last entry of the deck, so {4, 1} with 5 presented loads
    // as {4, 1, 5} with nothing presented.
    const struct {
        DeckState atRest;
        DeckState loaded;
    } rows[] = {
        {{.deck = {4, 1}, .discard = {2, 3}, .presented = 5, .topCardsKnown = 1},
         {.deck = {4, 1, 5}, .discard = {2, 3}, .topCardsKnown = 1}},
        {{.deck = {4, 1, 2}, .discard = {3}, .topCardsKnown = 3},
         {.deck = {4, 1, 2}, .discard = {3}, .topCardsKnown = 3}},
        {{.discard = {4, 1, 2, 3}, .presented = 5}, {.deck = {5}, .discard = {4, 1, 2, 3}}},
        // A reshuffle is due: with the card that asked for it presented, that card asks again once it is redrawn;
        // once it lies on the discard pile, the reshuffle comes first.
        {{.deck = {4, 1}, .discard = {2, 3}, .presented = 5, .needReshuffle = true},
         {.deck = {4, 1, 5}, .discard = {2, 3}}},
        {{.deck = {4, 1}, .discard = {2, 3, 5}, .needReshuffle = true},
         {.deck = {4, 1}, .discard = {2, 3, 5}, .needReshuffle = true}},
        {{.discard = {4, 1, 2, 3, 5}, .needReshuffle = true}, {.discard = {4, 1, 2, 3, 5}, .needReshuffle = true}},
    };
    for (const auto& [atRest, loaded] : rows) {
        const SavedDeck saved = DeckToSave(atRest);
        ASSERT_TRUE(CanLoadSave(saved, faces));
        EXPECT_EQ(LoadSave(saved, faces), loaded);
    }
}

}  // namespace
}  // namespace kvr::companion
