#include "companion/deck/deck_rules.h"

#include <fmt/core.h>

#include <algorithm>
#include <set>

#include "engine/base/exceptions.h"
#include "engine/random/random.h"

namespace kvr::companion {

namespace {

const CardFace* faceOf(const CardFaces& definition, int id) {
    const auto found = std::ranges::find(definition, id, &CardFace::id);
    return found == definition.end() ? nullptr : &*found;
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

std::optional<std::string> refusalOf(const SavedDeck& saved, const CardFaces& definition, int playerCounts,
                                     int highestDifficulty) {
    if (saved.playerCount < 1 || saved.playerCount > playerCounts) {
        return fmt::format("there is no deck for {} players", saved.playerCount);
    }
    if (saved.difficulty < 0 || saved.difficulty > highestDifficulty) {
        return fmt::format("there is no difficulty {}", saved.difficulty);
    }
    const bool presents = !saved.deck.empty() && saved.deck.back() != NoCard;
    if (saved.needReshuffle && !presents) return "a reshuffle is due, yet no card asked for it";

    CardIds cards(saved.deck.begin(), saved.deck.end() - (saved.deck.empty() || presents ? 0 : 1));
    cards.insert(cards.end(), saved.discard.begin(), saved.discard.end());
    if (cards.size() > definition.size()) {
        return fmt::format("it holds {} cards, and the deck only {}", cards.size(), definition.size());
    }
    std::set<int> seen;
    for (const int id : cards) {
        if (id < 0) return fmt::format("it holds the card {}", id);
        if (!faceOf(definition, id)) return fmt::format("the deck has no card {}", id);
        if (!seen.insert(id).second) return fmt::format("it holds the card {} twice", id);
    }
    // A game may have been dealt without the market-row card, and with it every other card is in play.
    for (const CardFace& face : definition) {
        if (!face.marketRow && !seen.contains(face.id)) return fmt::format("the card {} is missing", face.id);
    }
    return std::nullopt;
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
    std::vector<std::pair<float, int>> keyed;
    for (const int id : state.deck) keyed.emplace_back(random.Value(), id);
    std::ranges::stable_sort(keyed, {}, &std::pair<float, int>::first);
    std::ranges::transform(keyed, state.deck.begin(), &std::pair<float, int>::second);

    CardIds& deck = state.deck;
    const auto reshuffles = [&](int id) { return isReshuffleCard(definition, id); };
    if (!std::ranges::all_of(deck, reshuffles)) {
        while (reshuffles(deck.back())) {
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
    if (state.needReshuffle) return true;
    state.needReshuffle =
        state.deck.empty() || (state.presented != NoCard && isReshuffleCard(definition, state.presented));
    return false;
}

void GatherForReshuffle(DeckState& state) {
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
    const bool moving = state.drawn != NoCard || state.placed != NoCard || state.reshuffling;
    return !moving && (state.presented != NoCard || !state.needReshuffle);
}

SavedDeck DeckToSave(const DeckState& state) {
    SavedDeck saved{.topCardsKnown = state.topCardsKnown, .deck = state.deck, .discard = state.discard};
    saved.deck.push_back(state.presented);
    return saved;
}

SaveCheck CheckSave(const SavedDeck& saved, const CardFaces& definition, int playerCounts, int highestDifficulty) {
    if (auto refusal = refusalOf(saved, definition, playerCounts, highestDifficulty)) return {.refusal = *refusal};
    DeckState game{.needReshuffle = saved.needReshuffle};
    std::ranges::copy_if(saved.deck, std::back_inserter(game.deck), [](int id) { return id != NoCard; });
    game.discard = saved.discard;
    game.topCardsKnown = std::clamp(saved.topCardsKnown, 0, static_cast<int>(game.deck.size()));
    return {.game = game};
}

}  // namespace kvr::companion
