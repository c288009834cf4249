#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "companion/deck/deck_rules.h"
#include "companion/deck/ordane_card.h"
#include "engine/animation/animator.h"
#include "engine/scene/transform.h"

namespace kvr::companion {

class DataController;
class DeckTable;

/// Where a pile's top lies when the pile is full and when it is empty.
struct PositionRange {
    static void Describe(engine::Type<PositionRange>& type);

    engine::Vector3 At(std::size_t cardCount) const;

    engine::Vector3 max;
    engine::Vector3 min;
    int maxDeckCount = 0;
};

/// The automated opponent's deck on the table: it shows each move that the deck's rules make, and saves the game
/// whenever the cards are at rest.
///
/// A move is carried by a clip of the deck's animator, which calls back at two points: first to lay the presented card
/// on a pile, then to present the card that has come. Between the start of a move and its end, `readyForAction` of the
/// deck's table is false and further moves are refused.
class OrdaneDeck : public engine::Component {
public:
    static void Describe(engine::Type<OrdaneDeck>& type);

    /// The number of players is clamped to those for which there is a deck. Reads the decks if they are not read yet.
    const OrdaneDeckDefinition& GetDeckDefinition(int humanPlayers);
    /// For one human player and up.
    int PlayerCounts() const { return static_cast<int>(playerCountDecks.size()); }
    /// The landing shows none of the decks' cards, so they are read once it is up, or as soon as something needs them.
    /// Throws for a deck that is missing or does not read, each time until they are read.
    void ReadDecks();
    bool DecksRead() const { return !decks.empty(); }
    void BuildDeck(int humanPlayers);
    /// The piles of a saved game that `CanLoadSave` accepts, less the entries that `LoadSave` skips. Nothing is
    /// shuffled or saved.
    void LoadDeck(int humanPlayers, const SavedDeck& saved);
    /// Ends any move and destroys every card, without saving. Events do nothing until the next deck.
    void Cleanup();

    void Draw();
    void Undo();
    /// Shuffles all cards back into the deck, and draws none. Asked while a move runs, it runs once that move has
    /// ended.
    void ManualReshuffle();
    /// Shuffles the draw pile alone.
    void Shuffle();
    void UpdateVerboseMainCard(bool waitForTransition);

    const DeckState& State() const { return state; }
    Pile Deck() const { return cardsOf(state.deck); }
    Pile Discard() const { return cardsOf(state.discard); }
    bool MovingCard() const { return state.drawn != NoCard; }
    bool PresentingCard() const { return state.presented != NoCard; }
    bool PlacingCard() const { return state.placed != NoCard || reshuffleTop; }
    bool Shuffling() const { return waitingForShuffle > 0; }
    /// The players have seen cards that now lie on top of the deck.
    bool CanManualReshuffle() const;
    /// There is a draw to take back.
    bool CanUndo() const { return inGame && companion::CanUndo(state); }
    /// The next draw reshuffles first.
    bool NeedReshuffle() const { return state.needReshuffle; }
    /// The presented card's id, or -1.
    int ExtraCardToSave() const { return state.presented; }

    void Event_DrawHoldDiscard();
    void Event_DrawHoldPresent();
    void Event_UndoHoldDeck();
    void Event_UndoHoldPresent();
    void Event_DoneShuffling() { waitingForShuffle = std::max(0, waitingForShuffle - 1); }
    void Event_HideDiscard();
    void Event_VerboseSwitchReady() { waitingForVerbose = false; }

    void OnStart() override;

private:
    using Card = engine::Ref<OrdaneCard>;
    using Place = engine::Ref<engine::Transform>;

    void beginGame(int humanPlayers);
    void makeCopies(const OrdaneDeckDefinition& definition, const CardIds& ids, const Place& area);
    Card cardOf(int id) const;
    Pile cardsOf(const CardIds& ids) const;
    void showNewPiles();
    void placePiles();
    void placePileOf(PileName pile);
    bool beginMove();
    /// Frees the table for the next move, or starts the reshuffle that was asked while the move ran.
    void endMove();
    void draw();
    void launchMove(const std::string& trigger, PileName source, const Place& presentedMover);
    void layPresentedCard(PileName pile, const Place& area);
    engine::Routine slideOntoPile();
    /// Puts a card that is still sliding onto its pile at once.
    void landPlacedCard();
    /// Answers whether a reshuffle must run before the card that was asked for can come.
    bool presentDrawnCard(bool afterDraw);
    engine::Routine RebuildDeck(bool drawWhenDone);
    void fillReshufflePlaceholders(const CardIds& gathered);
    void generateMarketRowPicks();
    void refreshVerbose(const Card& target, bool waitForTransition);
    engine::Routine swapVerboseView(Card shown);
    void save();

    engine::Ref<engine::Animator> anim;
    std::string drawParam = "Draw";
    std::string undoParam = "Undo";
    std::string verboseParam = "Verbose";
    std::string shuffleParam = "Reshuffle";
    std::string shuffleDiscardParam = "ReshuffleDiscard";
    Place deckArea;
    Place discardArea;
    Place presentArea;
    Place verboseInfoArea;
    Place verboseInspectArea;
    /// The clips move these between a pile and the presentation area while a card hangs from them.
    Place deckPresentMover;
    Place discardPresentMover;
    engine::Ref<engine::SceneObject> fakeDeckRenderer;
    engine::Ref<engine::SceneObject> fakeDiscardRenderer;
    PositionRange deckPositionRange;
    PositionRange discardPositionRange;
    /// The seconds that a card takes from a pile to its mover, and from its mover onto a pile.
    float premoveDelay = 0;
    float postmoveDelay = 0;
    /// The paths of the decks, the first for one human player.
    std::vector<std::string> playerCountDecks;
    /// Empty until they are read.
    std::vector<engine::Ref<OrdaneDeckDefinition>> decks;
    /// They stand in for the top of the discard pile during a reshuffle.
    std::vector<engine::Ref<engine::SceneObject>> discardReshuffleCards;

    DeckState state;
    CardFaces faces;
    EngineDeckRandom random;
    /// The copy of each card of the game.
    std::map<int, Card> copies;
    /// The pile that the placed card is sliding to, while it slides.
    std::optional<PileName> destination;
    /// The discard pile's visible top card while a reshuffle gathers the cards.
    Card reshuffleTop;
    engine::RoutineHandle slide;
    engine::RoutineHandle verboseRoutine;
    int waitingForShuffle = 0;
    bool waitingForVerbose = false;
    bool inGame = false;
    bool reshuffleAsked = false;
    engine::Ref<DataController> dataController;
    engine::Ref<DeckTable> table;
};

}  // namespace kvr::companion
