/*
 * Carries out the choices made in the resume-game and settings prompts. Resuming records the
 * answer, closes the prompt and hands over to the game screens, while clearing deletes the saved
 * game and leaves `ResumingGame` false. The settings read a preference into their toggle at the
 * start and write each change back.
 */
#include "companion/prompts/nectra_prompts.h"

#include "companion/game/game_screens.h"
#include "companion/game/nectra_data_controller.h"
#include "companion/startup/playden_prefs.h"
#include "core/services/finder.h"

namespace kvr::companion {

using engine::Type;
namespace Finder = core::Finder;

void NectraResumeGamePromptBehavior::Describe(Type<NectraResumeGamePromptBehavior>& type) {
    type.Base<PromptBehaviour>()
        .Operation("Event_ResumeGame", &NectraResumeGamePromptBehavior::Event_ResumeGame)
        .Operation("Event_ClearGame", &NectraResumeGamePromptBehavior::Event_ClearGame);
}

void NectraResumeGamePromptBehavior::Event_ResumeGame() {
    // A resolved prompt ignores further presses, so a late clear can't delete the game that was
    // just resumed.
    if (Prompt().Resolved()) return;
    // Set before `Dismiss`, so that code run by the closing already finds the answer.
    Prompt().ResumingGame = true;
    Prompt().Dismiss();
    Finder::FindOrThrow<GameScreens>()->ResumeGame();
}

void NectraResumeGamePromptBehavior::Event_ClearGame() {
    if (Prompt().Resolved()) return;
    Finder::FindOrThrow<NectraDataController>()->DeleteGameInProgressFromDisk();
    Prompt().Dismiss();
}

void NectraSettingsPromptBehavior::Describe(Type<NectraSettingsPromptBehavior>& type) {
    using B = NectraSettingsPromptBehavior;
    type.Base<SettingsPromptBehavior>()
        .Field("sovraneChurnToggle", &B::sovraneChurnToggle)
        .Operation("Event_IncludeSovraneChurn", &B::Event_IncludeSovraneChurn)
        .Operation("Event_ExplainSovraneChurn", &B::Event_ExplainSovraneChurn);
}

void NectraSettingsPromptBehavior::Event_IncludeSovraneChurn(bool include) {
    PlaydenPrefs::Get().NectraIncludeSovraneChurn.Set(include);
}

void NectraSettingsPromptBehavior::OnStart() {
    SettingsPromptBehavior::OnStart();
    sovraneChurnToggle->SetIsOn(PlaydenPrefs::Get().NectraIncludeSovraneChurn.Get());
}

}  // namespace kvr::companion
