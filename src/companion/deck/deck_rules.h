#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kvr::companion {

/// A card as the deck's rules see it.
struct CardFace {
    int id = -1;
    /// Drawing it makes the next draw a reshuffle.
    bool reshuffle = false;
    /// The market-row card, which the players may leave out of the deck.
    bool marketRow = false;
};

/// The cards of one deck definition, in its order.
using CardFaces = std::vector<CardFace>;
/// Card ids from the bottom up: the last one is the top.
using CardIds = std::vector<int>;

/// No card in a slot.
inline constexpr int NoCard = -1;

/// The automated opponent's deck, at rest or in the middle of a move.
struct DeckState {
    CardIds deck;
    CardIds discard;
    /// On its way to the presentation area, lying there, and on its way from there onto a pile.
    int drawn = NoCard;
    int presented = NoCard;
    int placed = NoCard;
    /// The next draw reshuffles first.
    bool needReshuffle = false;
    /// How many cards on top of the deck the players have seen.
    int topCardsKnown = 0;
    /// From gathering the cards for a reshuffle until they are shuffled.
    bool reshuffling = false;

    bool operator==(const DeckState&) const = default;
};

/// Where the deck's chances come from: the engine's random source in play, a scripted one in tests.
class DeckRandom {
public:
    virtual ~DeckRandom() = default;
    /// In [0, 1], both ends included.
    virtual float Value() = 0;
    /// The upper bound is excluded.
    virtual int Range(int min, int max) = 0;
};

/// The engine's random source.
class EngineDeckRandom final : public DeckRandom {
public:
    float Value() override;
    int Range(int min, int max) override;
};

enum class PileName { Deck, Discard };

/// The definition's cards in order, less the market-row card when the option leaves it out, and shuffled.
DeckState NewDeck(const CardFaces& definition, bool withMarketRow, DeckRandom& random);
/// Random keys and a stable sort, the largest key on top; then no reshuffle card stays on top while the deck holds
/// another card. The known top cards are forgotten and no reshuffle is due.
void Shuffle(DeckState& state, const CardFaces& definition, DeckRandom& random);
/// Two different positions of a market row of `positions`, the lower first. Throws for fewer than two.
std::pair<int, int> MarketRowPicks(int positions, DeckRandom& random);

/// Takes the deck's top card to `drawn`, unless the deck is empty or a reshuffle is due; a draw reveals one known card.
bool BeginDraw(DeckState& state);
/// Takes the discard pile's top card to `drawn`; the card now presented goes back on the deck, as a known card.
bool BeginUndo(DeckState& state);
/// The presented card starts its way onto a pile. False when no card is presented.
bool LiftPresented(DeckState& state);
void LandPlaced(DeckState& state, PileName pile);
/// The drawn card becomes the presented one. After a draw, answers whether the reshuffle that was due must run now;
/// otherwise a reshuffle falls due when the deck is empty or the presented card asks for one.
bool PresentDrawn(DeckState& state, const CardFaces& definition, bool afterDraw);
/// Puts the presented card and the discard pile on top of the deck, for a reshuffle that ends with `Shuffle`.
void GatherForReshuffle(DeckState& state);
/// Once the players have seen cards on top of the deck.
bool CanManualReshuffle(const DeckState& state);
/// While a card is presented, to be put back on the deck, or the discard pile holds one to be shown again; a card on
/// its way to be presented does not count, so that the first draw does not offer its undo before it lands.
bool CanUndo(const DeckState& state);
/// Only a deck at rest may be saved: no card on its way, and no reshuffle under way.
bool MaySave(const DeckState& state);

/// The deck's part of the saved game, as the file holds it.
struct SavedDeck {
    bool needReshuffle = false;
    int topCardsKnown = 0;
    /// The deck's last entry is the presented card, or -1.
    CardIds deck;
    CardIds discard;
};

/// The deck of a state at rest, as the file holds it. The presented card goes back on top of the deck when loaded; a
/// reshuffle that is due is written only once no card is presented.
SavedDeck DeckToSave(const DeckState& state);
/// Whether the saved piles can be loaded: together, the deck's last entry included, they hold an entry for each card of
/// the definition but the market-row card, and one entry at least is a card of it. Otherwise the game goes on with a
/// new deck.
bool CanLoadSave(const SavedDeck& saved, const CardFaces& definition);
/// The saved piles in the file's order. An entry that is negative, that the definition has no card for, or whose card
/// came before in either pile is skipped, and the rest loads.
DeckState LoadSave(const SavedDeck& saved, const CardFaces& definition);

}  // namespace kvr::companion
