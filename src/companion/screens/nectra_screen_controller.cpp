/*
 * Moves the companion between its landing, its playmat and the view of a pile. Creation counts the
 * start towards the platform offer, then `OnStart` finds the deck, opens the landing and sets off
 * the section's initialization. The transitions are routines that wait on prompts and delays, with
 * `activeParam` telling the animator which side is showing. Saved games are handled by the
 * `NectraDataController` on the same object.
 */
#include "companion/screens/nectra_screen_controller.h"

#include "commands/commands.h"
#include "companion/deck/ordane_deck.h"
#include "companion/game/nectra_data_controller.h"
#include "companion/prompts/inspect_pile.h"
#include "companion/screens/playmat_hud.h"
#include "companion/setup/landing.h"
#include "companion/shell/platform_prompts.h"
#include "companion/shell/sections.h"
#include "companion/startup/playden_prefs.h"
#include "core/services/finder.h"
#include "ui/prompts/display_commands.h"

namespace kvr::companion {

using namespace engine;
using std::make_shared;
namespace Finder = core::Finder;

void NectraScreenController::Describe(Type<NectraScreenController>& type) {
    using S = NectraScreenController;
    type.Base<ScreenController>()
        .Field("rootAnimator", &S::rootAnimator)
        .Field("activeParam", &S::activeParam)
        .Field("delayToShowHUD", &S::delayToShowHUD)
        .Field("verboseMode", &S::verboseMode)
        .Field("playdenUpsellResetStarts", &S::playdenUpsellResetStarts)
        .Field("playdenUpsellLimit", &S::playdenUpsellLimit)
        .Operation("GotoGameLanding", &S::GotoGameLanding)
        .Operation("GotoPlaymat", &S::GotoPlaymat)
        .Operation("CanToggleVerbose", &S::CanToggleVerbose)
        .Operation("ToggleVerboseMode", &S::ToggleVerboseMode);
}

void NectraScreenController::OnCreate() {
    // Done at creation, so `UpsellToPlayden` is settled before `OnStart` opens the landing.
    countStartTowardsUpsell();
}

void NectraScreenController::OnStart() {
    ScreenController::OnStart();
    deck = Finder::FindOrThrow<OrdaneDeck>();
    GotoGameLanding(false);
    StartRoutine(initSection());
}

// Waits a frame, so the section's `Init` doesn't run within `OnStart`. It is started as a routine
// of its own.
Routine NectraScreenController::initSection() {
    co_yield NextFrame;
    StartRoutine(Section().Init());
}

void NectraScreenController::GotoGameLanding(bool requireConfirm) {
    commands::CommandUtil::Execute(gotoLanding(requireConfirm));
}

Routine NectraScreenController::gotoLanding(bool requireConfirm) {
    const auto dataController = GetComponent<NectraDataController>();
    if (requireConfirm) {
        const auto question = make_shared<ConfirmOrCancelPrompt>(
            "nectra.leaveGame.title", "nectra.leaveGame.body.noSave", "nectra.yes", "nectra.no", ui::Flavors{"Nectra"});
        co_yield make_shared<ui::DisplayGenericPrompt>(popupScope, question);
        // The controller may be gone by the time the question is answered, so this is tested
        // before its members are used. Without a yes, the game, its file and the animator stay as
        // they were.
        if (!IsAlive() || !question->Result()) co_return;
        deck->Cleanup();
        // Has to precede the landing, which is built from what `HasGameInProgress` says below.
        dataController->DeleteGameInProgressFromDisk();
    }
    rootAnimator->SetBool(activeParam, false);
    co_yield make_shared<ui::DisplayGenericPrompt>(nullptr,
                                                   make_shared<NectraLanding>(dataController->HasGameInProgress()));
}

Routine NectraScreenController::gotoPlaymat() {
    rootAnimator->SetBool(activeParam, true);
    // The animator has already switched, and the HUD follows only after this delay.
    co_yield WaitForSeconds{delayToShowHUD};
    ShowPrompt(make_shared<NectraPlaymatHUD>());
}

void NectraScreenController::ResumeGame() {
    const auto dataController = GetComponent<NectraDataController>();
    if (!dataController->HasGameInProgress()) return;
    dataController->PrepareResumeGameInProgress();
    GotoPlaymat(dataController->playerCount);
}

void NectraScreenController::InspectPile(PileSource pile, bool knownOrder, bool canReshuffle) {
    ShowPrompt(make_shared<NectraInspectPilePrompt>(std::move(pile), knownOrder, canReshuffle), menusScope);
}

void NectraScreenController::ToggleVerboseMode() {
    verboseMode = !verboseMode;
    PlaydenPrefs::Get().NectraVerboseMode.Set(verboseMode);
    // A card that is moving or on show is updated at once, so the new mode doesn't wait for the
    // next card.
    if (deck->MovingCard() || deck->PresentingCard()) deck->UpdateVerboseMainCard(deck->MovingCard());
}

// Counts one start down towards the offer. With 3 starts left and a reset of 5, this start stores
// 2, the next stores 1, and the third raises `UpsellToPlayden` and stores 5.
void NectraScreenController::countStartTowardsUpsell() {
    PlaydenPrefs& prefs = PlaydenPrefs::Get();
    const int startsLeft = prefs.NectraStartsUntilPlaydenUpsell.Get();
    const int stored = prefs.NectraPlaydenUpsellRemaining.Get();
    // A negative stored value means that the limit applies in full. With a limit of 2, two starts
    // are counted, leaving 1 and then 0, and later ones return below. With a limit of -1 the count
    // never stops them.
    const int remaining = stored < 0 ? playdenUpsellLimit : stored;
    if (startsLeft <= 0 || (remaining <= 0 && playdenUpsellLimit >= 0)) return;

    UpsellToPlayden = startsLeft == 1;
    if (remaining >= 1) prefs.NectraPlaydenUpsellRemaining.Set(remaining - 1);
    // A reset of 0 makes this offer the last, since the next start finds none left and returns
    // before it writes anything.
    prefs.NectraStartsUntilPlaydenUpsell.Set(UpsellToPlayden ? playdenUpsellResetStarts : startsLeft - 1);
}

}  // namespace kvr::companion
