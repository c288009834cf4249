/*
 * Shows the dialog that asks for the names of the players sharing one device, and runs the button
 * that leads there. The button first looks for a saved pass-and-play game and, if there is one,
 * puts a question before the dialog. The dialog fills its rows and toggles from the preferences
 * before it appears, and a change of the player count is stored at once. Names are written back
 * separately, through SaveUsernamesForSlot.
 */
#include "menus/setup/pass_and_play.h"

#include "app/preferences/prefs.h"
#include "app/saves/save_meta_data_provider.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "menus/continue/continue_or_restart.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;

namespace {

// Reading and saving share this mapping, so a row gets back the name that was saved for it. Index
// 3 and anything outside 0 to 2 lands on the last preference, so callers keep the index below
// RememberedNames.
settings::StringPrefDefinition& rememberedName(int index) {
    Prefs& prefs = Prefs::Get();
    switch (index) {
        case 0:
            return prefs.RememberedPassAndPlayUser1;
        case 1:
            return prefs.RememberedPassAndPlayUser2;
        case 2:
            return prefs.RememberedPassAndPlayUser3;
        default:
            return prefs.RememberedPassAndPlayUser4;
    }
}

}  // namespace

void PlayerCountToggle::Describe(Type<PlayerCountToggle>& type) {
    type.Field("Count", &PlayerCountToggle::Count).Field("Toggle", &PlayerCountToggle::Toggle);
}

void PassAndPlayNameDialog::Describe(Type<PassAndPlayNameDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("selectables", &PassAndPlayNameDialog::selectables)
        .Field("names", &PassAndPlayNameDialog::names)
        .Field("playerCountToggles", &PassAndPlayNameDialog::playerCountToggles)
        .Operation("Event_NumPlayersChanged", &PassAndPlayNameDialog::Event_NumPlayersChanged)
        .Operation("GoToGame", &PassAndPlayNameDialog::GoToGame);
}

Routine PassAndPlayNameDialog::Show() {
    goingToGame = false;
    for (int index = 0; index < static_cast<int>(names.size()); ++index) {
        std::string name;
        // Rows past RememberedNames have no preference behind them and start with an empty text.
        if (index < RememberedNames) {
            name = rememberedName(index).Get().value_or("");
            // A name saved as empty counts as none and gives way to the default label, numbered
            // from 1 for row 0.
            if (name.empty()) name = core::L::LT("multiplayer.passandplay.player{0}", index + 1);
        }
        names[index]->SetText(std::move(name));
    }
    const int count = Prefs::Get().NumPnPPlayers.Get();
    for (const PlayerCountToggle& pair : playerCountToggles) {
        // Every toggle present is set, on or off, so a stored count that matches none of them
        // leaves all of them off.
        if (pair.Toggle) pair.Toggle->SetIsOnWithoutNotify(pair.Count == count);
    }
    showRows(count);
    co_yield DialogRenderer::Show();
}

void PassAndPlayNameDialog::Event_NumPlayersChanged(Ref<Toggle> toggle) {
    const auto pair = std::ranges::find(playerCountToggles, toggle, &PlayerCountToggle::Toggle);
    if (pair == playerCountToggles.end()) return;
    Prefs::Get().NumPnPPlayers.Set(pair->Count);
    showRows(pair->Count);
}

void PassAndPlayNameDialog::showRows(int count) {
    // A stored count out of range shows what rows there are.
    for (int index = 0; index < static_cast<int>(names.size()) && index < static_cast<int>(selectables.size());
         ++index) {
        // With a count of 2 and four rows, rows 0 and 1 are switched on and rows 2 and 3 off.
        if (selectables[index]) selectables[index]->SetActive(index < count);
    }
}

void PassAndPlayNameDialog::SaveUsernamesForSlot(const std::vector<std::string>& names) {
    // A shorter list leaves the remaining preferences as they were, and a fifth name is dropped.
    for (int index = 0; index < RememberedNames && index < static_cast<int>(names.size()); ++index) {
        rememberedName(index).Set(names[index]);
    }
}

void GotoPassAndPlay::Describe(Type<GotoPassAndPlay>& type) {
    type.Base<Component>()
        .Field("scenarioKey", &GotoPassAndPlay::scenarioKey)
        .Operation("OnClick", &GotoPassAndPlay::OnClick)
        .Operation("gotoPassAndPlay", &GotoPassAndPlay::gotoPassAndPlay);
}

void GotoPassAndPlay::OnClick() {
    const auto saved = core::Finder::FindOrThrow<app::SaveMetaDataProvider>()->GetMetaDataForScenarioKeyAndMatchType(
        scenarioKey, "PassAndPlay");
    if (!saved) return gotoPassAndPlay();
    // The prompt may outlast this button, so the callback holds a Ref and does nothing once the
    // button is gone.
    commands::CommandUtil::Execute(std::make_shared<PromptContinueOrRestart>(saved, [self = Ref(this)] {
        if (self) self->gotoPassAndPlay();
    }));
}

void GotoPassAndPlay::gotoPassAndPlay() {
    if (const auto top = ui::DialogRenderer::Top()) top->Goto<PassAndPlayNameDialog>();
}

}  // namespace kvr::menus
