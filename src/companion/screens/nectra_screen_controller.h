#pragma once

#include "companion/deck/deck_table.h"
#include "companion/deck/ordane_card.h"
#include "companion/deck/ordane_deck.h"
#include "companion/game/game_screens.h"
#include "companion/prompts/inspect_pile.h"
#include "companion/shell/screen_controller.h"
#include "engine/animation/animator.h"

namespace kvr::companion {

/// Moves between the landing and the playmat, and gates the deck's actions while a card moves.
/// It stands beside the `NectraDataController`.
class NectraScreenController : public ScreenController, public DeckTable, public GameScreens {
public:
    static void Describe(engine::Type<NectraScreenController>& type);

    /// With `requireConfirm` it asks first, and on a yes ends the game and deletes its file.
    void GotoGameLanding(bool requireConfirm);
    void GotoPlaymat(int /*humanPlayers*/) override { StartRoutine(gotoPlaymat()); }
    void ResumeGame() override;
    /// Shows the cards of a pile: from the top down in known order, else by name.
    void InspectPile(PileSource pile, bool knownOrder, bool canReshuffle);

    bool CanToggleVerbose() const { return readyForAction; }
    void ToggleVerboseMode();

    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine initSection();
    engine::Routine gotoLanding(bool requireConfirm);
    engine::Routine gotoPlaymat();
    void countStartTowardsUpsell();

    engine::Ref<engine::Animator> rootAnimator;
    /// Found when the controller starts.
    engine::Ref<OrdaneDeck> deck;
    std::string activeParam = "GameRunning";
    float delayToShowHUD = 1.8F;
    /// The starts from one offer to the next, and the starts that count at all (below 0: every one).
    int playdenUpsellResetStarts = 1;
    int playdenUpsellLimit = -1;
};

}  // namespace kvr::companion
