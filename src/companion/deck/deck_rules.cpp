/*
 * Works on card ids alone, without scene objects: each function takes a `DeckState` one step
 * further, and the caller can animate between the steps. A draw goes through `BeginDraw`,
 * `LiftPresented`, `LandPlaced` and `PresentDrawn`; an undo starts with `BeginUndo` instead. A
 * card is in one place at a time, a pile or one of the three slots, which is why a move exchanges
 * a slot with `NoCard` rather than copying it.
 */
#include "companion/deck/deck_rules.h"

#include <algorithm>
#include <set>

#include "engine/base/exceptions.h"
#include "engine/random/random.h"

namespace kvr::companion {

namespace {

// Points into `definition`, so the answer holds only while that vector lives unchanged. Of entries
// with the same id the first counts.
const CardFace* faceOf(const CardFaces& definition, int id) {
    const auto found = std::ranges::find(definition, id, &CardFace::id);
    return found == definition.end() ? nullptr : &*found;
}

/// An empty slot is no card, even of a definition that leaves a card's id unset.
bool isCardOf(const CardFaces& definition, int id) {
    return id != NoCard && faceOf(definition, id) != nullptr;
}

bool isReshuffleCard(const CardFaces& definition, int id) {
    const CardFace* face = faceOf(definition, id);
    return face && face->reshuffle;
}

int takeTop(CardIds& pile) {
    const int top = pile.back();
    pile.pop_back();
    return top;
}

void putOn(CardIds& pile, int& slot) {
    if (slot != NoCard) pile.push_back(std::exchange(slot, NoCard));
}

}  // namespace

float EngineDeckRandom::Value() {
    return engine::Random::Value();
}

int EngineDeckRandom::Range(int min, int max) {
    return engine::Random::Range(min, max);
}

DeckState NewDeck(const CardFaces& definition, bool withMarketRow, DeckRandom& random) {
    DeckState state;
    for (const CardFace& face : definition) {
        if (withMarketRow || !face.marketRow) state.deck.push_back(face.id);
    }
    Shuffle(state, definition, random);
    return state;
}

void Shuffle(DeckState& state, const CardFaces& definition, DeckRandom& random) {
    // Keys 0.7, 0.2 and 0.5 for cards 1, 2 and 3 leave the deck as 2, 3, 1, with card 1 on top.
    // Equal keys keep the former order.
    std::vector<std::pair<float, int>> keyed;
    for (const int id : state.deck) keyed.emplace_back(random.Value(), id);
    std::ranges::stable_sort(keyed, {}, &std::pair<float, int>::first);
    std::ranges::transform(keyed, state.deck.begin(), &std::pair<float, int>::second);

    CardIds& deck = state.deck;
    const auto reshuffles = [&](int id) { return isReshuffleCard(definition, id); };
    // Without this check a deck of nothing but reshuffle cards would swap for ever. An empty deck
    // stops here too, since `all_of` is true for it and `back` needs a card.
    if (!std::ranges::all_of(deck, reshuffles)) {
        while (reshuffles(deck.back())) {
            // `Range` excludes its upper bound, so the top card changes places with one beneath
            // it: in a deck of 5, at positions 0 to 3.
            std::swap(deck.back(), deck[random.Range(0, static_cast<int>(deck.size()) - 1)]);
        }
    }
    state.topCardsKnown = 0;
    state.needReshuffle = false;
    state.reshuffling = false;
}

std::pair<int, int> MarketRowPicks(int positions, DeckRandom& random) {
    if (positions < 2) throw engine::InvalidOperationException("The market row needs two positions at least.");
    const int first = random.Range(0, positions);
    int second = first;
    while (second == first) second = random.Range(0, positions);
    // `minmax` answers references to the locals; the return type copies their values in time.
    // Drawing 3, 3 and 1 gives (1, 3).
    return std::minmax(first, second);
}

bool BeginDraw(DeckState& state) {
    state.topCardsKnown = std::max(0, state.topCardsKnown - 1);
    if (state.deck.empty() || state.needReshuffle) return false;
    state.drawn = takeTop(state.deck);
    return true;
}

bool BeginUndo(DeckState& state) {
    state.needReshuffle = false;
    state.topCardsKnown = std::min(state.topCardsKnown + 1, static_cast<int>(state.deck.size()));
    if (state.discard.empty()) return false;
    state.drawn = takeTop(state.discard);
    return true;
}

bool LiftPresented(DeckState& state) {
    if (state.presented == NoCard) return false;
    state.placed = std::exchange(state.presented, NoCard);
    return true;
}

void LandPlaced(DeckState& state, PileName pile) {
    putOn(pile == PileName::Deck ? state.deck : state.discard, state.placed);
}

bool PresentDrawn(DeckState& state, const CardFaces& definition, bool afterDraw) {
    if (state.drawn != NoCard) state.presented = std::exchange(state.drawn, NoCard);
    if (!afterDraw) return false;
    // Still set here, the flag means that `BeginDraw` took no card and the reshuffle must run now.
    // Drawing a reshuffle card sets it below and answers false; the draw after that answers true.
    if (state.needReshuffle) return true;
    state.needReshuffle =
        state.deck.empty() || (state.presented != NoCard && isReshuffleCard(definition, state.presented));
    return false;
}

void GatherForReshuffle(DeckState& state) {
    // Both slots are emptied onto the pile, or their cards would be missing from the shuffled
    // deck.
    putOn(state.discard, state.presented);
    putOn(state.discard, state.placed);
    state.deck.insert(state.deck.end(), state.discard.begin(), state.discard.end());
    state.discard.clear();
    state.reshuffling = true;
}

bool CanManualReshuffle(const DeckState& state) {
    return state.topCardsKnown > 0;
}

bool CanUndo(const DeckState& state) {
    return state.presented != NoCard || !state.discard.empty();
}

bool MaySave(const DeckState& state) {
    return state.drawn == NoCard && state.placed == NoCard && !state.reshuffling;
}

SavedDeck DeckToSave(const DeckState& state) {
    // A presented card that asked for a reshuffle goes back on top of the deck, and asks again when it is drawn; once
    // it has been laid down, only the file remembers that the reshuffle is due.
    SavedDeck saved{.needReshuffle = state.needReshuffle && state.presented == NoCard,
                    .topCardsKnown = state.topCardsKnown,
                    .deck = state.deck,
                    .discard = state.discard};
    // Pushed even when it is `NoCard`, so that the last entry stands for the presented slot: deck
    // 4, 7 with card 2 presented is saved as 4, 7, 2, and with none as 4, 7, -1.
    saved.deck.push_back(state.presented);
    return saved;
}

bool CanLoadSave(const SavedDeck& saved, const CardFaces& definition) {
    const auto known = [&](int id) { return isCardOf(definition, id); };
    // A deck dealt without the market-row card saves one entry less while a card is presented.
    const auto cards = std::ranges::count_if(definition, [](const CardFace& face) { return !face.marketRow; });
    // For a definition of 10 cards, one of them the market-row card, 9 entries are enough.
    return std::cmp_greater_equal(saved.deck.size() + saved.discard.size(), cards) &&
           (std::ranges::any_of(saved.deck, known) || std::ranges::any_of(saved.discard, known));
}

DeckState LoadSave(const SavedDeck& saved, const CardFaces& definition) {
    DeckState game{.needReshuffle = saved.needReshuffle};
    // The deck holds one copy of each card, so that a card named twice is loaded once.
    std::set<int> loaded;
    const auto load = [&](const CardIds& ids, CardIds& pile) {
        for (const int id : ids) {
            // `loaded` is shared by both piles and the deck is read first, so a card named in both
            // stays in the deck.
            if (isCardOf(definition, id) && loaded.insert(id).second) pile.push_back(id);
        }
    };
    load(saved.deck, game.deck);
    load(saved.discard, game.discard);
    // Clamped after loading, since skipped entries can leave fewer cards than the saved count.
    game.topCardsKnown = std::clamp(saved.topCardsKnown, 0, static_cast<int>(game.deck.size()));
    return game;
}

}  // namespace kvr::companion
