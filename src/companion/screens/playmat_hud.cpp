/*
 * Drives the controls shown over a game: button presses go to the deck and the screen controller,
 * and each frame the deck's state is copied back into the draw label and the undo button. The
 * three services are looked up once in initialize, and the other methods use them untested, so
 * initialize has to run first. The verbose setting itself lives in the screen controller, and the
 * toggle has to be kept in line with it.
 */
#include "companion/screens/playmat_hud.h"

#include "companion/deck/ordane_deck.h"
#include "companion/game/nectra_data_controller.h"
#include "companion/screens/nectra_screen_controller.h"
#include "companion/startup/playden_prefs.h"
#include "core/localization/l.h"
#include "core/services/finder.h"

namespace kvr::companion {

namespace Finder = core::Finder;

void NectraPlaymatHUDBehavior::Describe(engine::Type<NectraPlaymatHUDBehavior>& type) {
    using H = NectraPlaymatHUDBehavior;
    type.Base<PromptBehaviour>()
        .Field("verboseToggle", &H::verboseToggle)
        .Field("undoButton", &H::undoButton)
        .Field("drawButtonText", &H::drawButtonText)
        .Field("drawKey", &H::drawKey)
        .Field("reshuffleAndDrawKey", &H::reshuffleAndDrawKey)
        .Operation("Event_Draw", &H::Event_Draw)
        .Operation("Event_Undo", &H::Event_Undo)
        .Operation("Event_ToggleVerbose", &H::Event_ToggleVerbose)
        .Operation("Event_Settings", &H::Event_Settings)
        .Operation("Event_ReturnToLanding", &H::Event_ReturnToLanding)
        .Operation("Event_LeaveGame", &H::Event_LeaveGame);
}

void NectraPlaymatHUDBehavior::initialize() {
    dataController = Finder::FindOrThrow<NectraDataController>();
    screenController = Finder::FindOrThrow<NectraScreenController>();
    deck = Finder::FindOrThrow<OrdaneDeck>();
}

void NectraPlaymatHUDBehavior::OnStart() {
    OnFrame();
    verboseToggle->SetIsOn(PlaydenPrefs::Get().NectraVerboseMode.Get());
}

void NectraPlaymatHUDBehavior::OnFrame() {
    // Asked anew in each frame, so that the label follows a change of language as well as the reshuffle flag.
    std::string label = core::L::LT(deck->NeedReshuffle() ? reshuffleAndDrawKey : drawKey);
    // Assigned only on a difference, so an unchanged label is not set again each frame. After the
    // move, label is not read any more.
    if (drawButtonText->text != label) drawButtonText->text = std::move(label);
    if (undoButton) undoButton->SetInteractable(deck->CanUndo());
}

void NectraPlaymatHUDBehavior::Event_Draw() {
    deck->Draw();
}

void NectraPlaymatHUDBehavior::Event_Undo() {
    deck->Undo();
}

void NectraPlaymatHUDBehavior::Event_ToggleVerbose() {
    // Equal values mean there is nothing to switch. This also ends a call caused by the SetIsOn
    // below, because by then the toggle shows verboseMode again.
    if (verboseToggle->IsOn() == screenController->verboseMode) return;
    if (screenController->CanToggleVerbose()) return screenController->ToggleVerboseMode();
    verboseToggle->SetIsOn(screenController->verboseMode);
}

void NectraPlaymatHUDBehavior::Event_Settings() {
    screenController->OpenSettings();
}

void NectraPlaymatHUDBehavior::Event_ReturnToLanding() {
    // Only this way out cleans up the deck, and it does so before the screen changes.
    // Event_LeaveGame leaves the deck untouched here.
    deck->Cleanup();
    screenController->GotoGameLanding(false);
}

void NectraPlaymatHUDBehavior::Event_LeaveGame() {
    screenController->GotoGameLanding(true);
}

}  // namespace kvr::companion
