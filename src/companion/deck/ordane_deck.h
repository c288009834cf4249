#pragma once

#include <span>
#include <string>
#include <vector>

#include "companion/deck/ordane_card.h"
#include "engine/animation/animator.h"
#include "engine/scene/transform.h"

namespace kvr::companion {

class NectraDataController;
class NectraScreenController;

/// Where a pile's top lies when the pile is full and when it is empty.
struct PositionRange {
    static void Describe(engine::Type<PositionRange>& type);

    engine::Vector3 At(std::size_t cardCount) const;

    engine::Vector3 max;
    engine::Vector3 min;
    int maxDeckCount = 0;
};

/// The automated opponent's deck: it draws, undoes and reshuffles, and saves the game whenever the cards are at rest.
///
/// A move is carried by a clip of the deck's animator, which calls back at two points: first to lay the presented card
/// on a pile, then to present the card that has come. Between the start of a move and its end, `readyForAction` of the
/// screen controller is false and further moves are refused.
class OrdaneDeck : public engine::Component {
public:
    static void Describe(engine::Type<OrdaneDeck>& type);

    /// The number of players is clamped to those for which there is a deck.
    const OrdaneDeckDefinition& GetDeckDefinition(int humanPlayers) const;
    void BuildDeck(int humanPlayers);
    /// The ids are bottom first; unknown and repeated ones are passed over. Nothing is shuffled or saved.
    void LoadDeck(int humanPlayers, std::span<const int> deckIds, std::span<const int> discardIds);
    /// Ends any move and destroys every card, without saving. Events do nothing until the next deck.
    void Cleanup();

    void Draw();
    void Undo();
    /// Shuffles all cards back into the deck, and draws none.
    void ManualReshuffle();
    /// Shuffles the draw pile alone.
    void Shuffle();
    void UpdateVerboseMainCard(bool waitForTransition);

    const Pile& Deck() const { return deck; }
    const Pile& Discard() const { return discard; }
    bool MovingCard() const { return static_cast<bool>(drawn); }
    bool PresentingCard() const { return static_cast<bool>(presented); }
    bool PlacingCard() const { return static_cast<bool>(placed); }
    bool Shuffling() const { return waitingForShuffle > 0; }
    /// The players have seen cards that now lie on top of the deck.
    bool CanManualReshuffle() const;
    /// The presented card's id, or -1.
    int ExtraCardToSave() const { return presented ? presented->cardId : -1; }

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

    void beginGame();
    void loadPile(const OrdaneDeckDefinition& definition, std::span<const int> ids, Pile& pile, const Place& area);
    void showNewPiles();
    void placePiles();
    void placePileOf(const Pile& pile);
    bool beginMove();
    void draw();
    void launchMove(const std::string& trigger, const Pile& source, const Place& presentedMover);
    void layPresentedCard(Pile& pile, const Place& area);
    engine::Routine slideOntoPile();
    /// Puts a card that is still sliding onto its pile at once.
    void landPlacedCard();
    void presentDrawnCard();
    engine::Routine RebuildDeck(bool drawWhenDone);
    void gatherOnDiscard();
    void fillReshufflePlaceholders();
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
    /// The first is for one human player.
    std::vector<engine::Ref<OrdaneDeckDefinition>> playerCountDecks;
    /// They stand in for the top of the discard pile during a reshuffle.
    std::vector<engine::Ref<engine::SceneObject>> discardReshuffleCards;

    Pile deck;
    Pile discard;
    /// On its way to the presentation area, lying there, and on its way from there to a pile.
    Card drawn;
    Card presented;
    Card placed;
    /// The pile that `placed` is sliding to; null during a reshuffle, when it is the discard pile's visible top.
    Pile* destination = nullptr;
    engine::RoutineHandle slide;
    engine::RoutineHandle verboseRoutine;
    int waitingForShuffle = 0;
    bool waitingForVerbose = false;
    bool inGame = false;
    engine::Ref<NectraDataController> dataController;
    engine::Ref<NectraScreenController> screenController;
};

}  // namespace kvr::companion
