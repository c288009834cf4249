/*
 * Leads the player through solo play: the list of campaign games, the start or continuation of
 * one, and the choice of the computer's level. The campaign menu builds its buttons anew at each
 * show and gives them their keys and state through Init. Init must come before a press, because
 * GotoScenario and StartNewGame rely on the scenario key and save data kept there. A press without
 * a save starts a match at once; with one, a prompt comes first and receives the new game as a
 * callback.
 */
#include "menus/solo/solo_menus.h"

#include <algorithm>

#include "app/preferences/prefs.h"
#include "app/saves/save_meta_data_provider.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "data/rules/rv_game_options.h"
#include "engine/controls/button.h"
#include "match/model/match_model.h"
#include "match/model/match_provider.h"
#include "menus/continue/continue_or_restart.h"

namespace kvr::menus {

using namespace engine;
using core::Finder::FindOrThrow;

// Game 7 gives "Campaign07" and game 12 gives "Campaign12". The same key finds both the saved game
// and the match data, so its form has to agree with theirs.
std::string Campaign::ScenarioKey(int game) {
    return core::Format("Campaign{0:00}", game);
}

// Unlike the scenario key, the number is not padded: game 7 gives "campaign.game7.title".
std::string Campaign::TitleKey(int game) {
    return core::Format("campaign.game{0}.title", game);
}

// A game of the campaign

void SinglePlayerCampaignButton::Describe(Type<SinglePlayerCampaignButton>& type) {
    type.Base<boardview::ZindleView>()
        .Named("boardgames.ui.SinglePlayerCampaignButton")
        .Field("text", &SinglePlayerCampaignButton::text)
        .Field("interactableOnLocked", &SinglePlayerCampaignButton::interactableOnLocked)
        .Operation("GotoScenario", &SinglePlayerCampaignButton::GotoScenario)
        .Operation("Select", &SinglePlayerCampaignButton::Select);
}

void SinglePlayerCampaignButton::Init(const std::string& key, const std::string& titleKey, bool unlocked,
                                      bool completed) {
    InitProperties();
    scenarioKey = key;
    if (text) text->SetText(core::L::LT(titleKey));
    // The lock is shown in one of two ways: as a property while the button stays pressable, or by
    // making the Button itself not interactable. In the second case "Unlocked" is not set.
    if (interactableOnLocked) {
        SetBool("Unlocked", unlocked);
    } else if (const auto button = GetComponent<Button>()) {
        button->SetInteractable(unlocked);
    }
    SetBool("Completed", completed);
    // The save is looked up here and not again at the press, so both the "InProgress" look and the
    // path GotoScenario takes reflect the moment of Init.
    metaData = FindOrThrow<app::SaveMetaDataProvider>()->GetMetaDataForScenarioKey(scenarioKey);
    SetBool("InProgress", inProgress());
    isUnlocked = unlocked;
}

void SinglePlayerCampaignButton::GotoScenario() {
    if (!metaData) {
        StartNewGame();
        return;
    }
    commands::CommandUtil::Execute(continueOrRestart());
}

Routine SinglePlayerCampaignButton::continueOrRestart() {
    // The menu may despawn or destroy this button while the question is open, so the callback and
    // the code after the wait check this Ref before touching any member.
    const Ref<SinglePlayerCampaignButton> self(this);
    co_yield std::make_shared<PromptContinueOrRestart>(metaData, [self] {
        if (self) self->StartNewGame();
    });
    if (!self) co_return;
    // Inactive objects are included in the search, so the enclosing dialog is found even if it has
    // been switched off by now.
    const auto dialog = sceneObject().GetComponentInParent<ui::DialogRenderer>(Inactive::Include);
    if (dialog) dialog->Goto<ui::DefaultDialogRenderer>();
}

void SinglePlayerCampaignButton::StartNewGame() {
    const auto model = FindOrThrow<match::MatchModel>();
    const auto provider = FindOrThrow<match::MatchProvider>();
    const std::shared_ptr<app::MatchInitData> data = provider->GetMatchData(scenarioKey);
    // A scenario without match data starts nothing. The options below are added before
    // StartOfflineMatch, which receives the data with them in place.
    if (!data) return;
    data->AddOption(data::RVGameOptions::IsCampaign, "True");
    data->AddOption(data::RVGameOptions::MatchType, "Solo");
    if (const commands::CommandPtr start = model->StartOfflineMatch(data)) commands::CommandUtil::Execute(start);
}

// The campaign

void SinglePlayerCampaignMenu::Describe(Type<SinglePlayerCampaignMenu>& type) {
    type.Base<ui::DialogRenderer>()
        .Named("wux.src.menus.SinglePlayerCampaignMenu")
        .Field("buttonTemplate", &SinglePlayerCampaignMenu::buttonTemplate)
        .Field("scenarioKeys", &SinglePlayerCampaignMenu::scenarioKeys)
        .Field("scrollRect", &SinglePlayerCampaignMenu::scrollRect)
        .Field("buttonContainer", &SinglePlayerCampaignMenu::buttonContainer);
}

Ref<SinglePlayerCampaignButton> SinglePlayerCampaignMenu::spawnCampaignButton(int /*index*/) {
    return poolManager->Spawn(buttonTemplate, buttonContainer, Ref<Transform>(&buttonContainer->transform()));
}

Routine SinglePlayerCampaignMenu::Show() {
    poolManager = FindOrThrow<ui::PoolManager>();
    // Buttons from an earlier show are despawned first; otherwise a second show would list the
    // games twice.
    buttonContainer->DespawnChildren();
    buttons.clear();
    co_yield DialogRenderer::Show();
    const int progression = getCampaignProgression();
    Ref<SinglePlayerCampaignButton> selected;
    // The scene's list may be shorter than an edition's count.
    const int count = std::min(campaignButtonCount(), static_cast<int>(scenarioKeys.size()));
    for (int index = 0; index < count; ++index) {
        const int game = scenarioKeys[static_cast<std::size_t>(index)];
        const auto button = spawnCampaignButton(index);
        button->sceneObject().SetActive(true);
        if (isButtonSelected(game)) selected = button;
        // With a progression of 3, games 1 and 2 are unlocked and completed, game 3 is unlocked
        // but not completed, and game 4 is locked.
        button->Init(Campaign::ScenarioKey(game), Campaign::TitleKey(game), game <= progression, game < progression);
        buttons.push_back(button);
    }
    co_yield NextFrame;
    // Selection waits until a frame after all buttons are built. If isButtonSelected accepts
    // several games, the last one in the list wins.
    if (selected) setButtonSelected(selected);
}

// The computer's level

void SoloGameOpponentSelectMenu::Describe(Type<SoloGameOpponentSelectMenu>& type) {
    type.Base<ui::DialogRenderer>()
        .Named("wux.src.menus.SoloGameOpponentSelectMenu")
        .Field("difficulties", &SoloGameOpponentSelectMenu::difficulties)
        .Field("numberOfAIPlayers", &SoloGameOpponentSelectMenu::numberOfAIPlayers)
        .Field("levelToggles", &SoloGameOpponentSelectMenu::levelToggles)
        .Operation("SaveAILevel", &SoloGameOpponentSelectMenu::SaveAILevel)
        .Operation("playGameWithAI", &SoloGameOpponentSelectMenu::playGameWithAI);
}

Routine SoloGameOpponentSelectMenu::Show() {
    const int stored = app::Prefs::Get().SoloAILevel.Get();
    // Toggles and difficulties are paired by position, so the loop stops at the shorter list. A
    // stored level that is not offered leaves the paired toggles off.
    for (std::size_t index = 0; index < levelToggles.size() && index < difficulties.size(); ++index) {
        if (levelToggles[index]) levelToggles[index]->SetIsOnWithoutNotify(difficulties[index] == stored);
    }
    co_yield DialogRenderer::Show();
}

// Takes the level itself, a value from difficulties, and not the position of its toggle; Show
// compares the stored number with those values.
void SoloGameOpponentSelectMenu::SaveAILevel(int level) {
    app::Prefs::Get().SoloAILevel.Set(level);
}

void SoloGameTypeSelectMenu::Describe(Type<SoloGameTypeSelectMenu>& type) {
    type.Base<ui::DialogRenderer>().Named("wux.src.menus.SoloGameTypeSelectMenu");
}

void GotoSinglePlayerCampaign::Describe(Type<GotoSinglePlayerCampaign>& type) {
    type.Base<Component>()
        .Named("tamble.GotoSinglePlayerCampaign")
        .Operation("GotoCampaign", &GotoSinglePlayerCampaign::GotoCampaign);
}

void GotoSinglePlayerCampaign::GotoCampaign() {
    if (const auto top = ui::DialogRenderer::Top()) top->Goto<SinglePlayerCampaignMenu>();
}

}  // namespace kvr::menus
