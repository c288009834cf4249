/*
 * Covers two setup steps: one turns a choice among toggles into a difficulty, and the other shows
 * how that difficulty is laid out. The difficulty is simply a position in difficultyOptions, so
 * the option lists of both prompts and instructionKeys must keep the same order. A choice travels
 * from the toggle through SetDifficulty and a wait of one frame to applyChoice, which writes it to
 * the data controller and the preferences.
 */
#include "companion/setup/difficulty.h"

#include "commands/commands.h"
#include "companion/game/nectra_data_controller.h"
#include "companion/setup/choose_avatars.h"
#include "companion/startup/playden_prefs.h"
#include "core/localization/l.h"

namespace kvr::companion {

using namespace engine;

namespace {

void setActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& object : objects) {
        if (object) object->SetActive(active);
    }
}

// An option of a view that has closed since is off.
bool isOn(const Ref<Toggle>& toggle) {
    return toggle && toggle->IsOn();
}

}  // namespace

void NectraDifficultyPromptBehavior::Describe(Type<NectraDifficultyPromptBehavior>& type) {
    using B = NectraDifficultyPromptBehavior;
    type.Base<NectraSetupBehaviour>()
        .Field("leaderSprites", &B::leaderSprites)
        .Field("leaderSlotImages", &B::leaderSlotImages)
        .Field("difficultyOptions", &B::difficultyOptions)
        .Field("difficultyDependents", &B::difficultyDependents)
        .Field("showOnNovice", &B::showOnNovice)
        .Field("showOnNonNovice", &B::showOnNonNovice)
        .Field("showOnLeader4", &B::showOnLeader4)
        .Operation("SetDifficulty", &B::SetDifficulty)
        .Operation("Event_PickRandom", &B::Event_PickRandom)
        .Operation("Event_Continue", &B::Event_Continue);
}

void NectraDifficultyPromptBehavior::OnStart() {
    const Leaders seated = data().SeatedLeaders();
    // The shorter list sets the limit: with two leaders and four images, the last two images keep
    // the sprite they had.
    for (std::size_t i = 0; i < std::min(seated.size(), leaderSlotImages.size()); ++i) {
        leaderSlotImages[i]->sprite = EntryOf(seated[i], leaderSprites);
    }
    // As the options start off, this is a change like a click, and it runs SetDifficulty, which
    // also brings up the dependent objects. A stored difficulty outside the list makes at() throw.
    difficultyOptions.at(data().difficulty)->SetIsOn(true);
}

void NectraDifficultyPromptBehavior::SetDifficulty(bool switchedOn) {
    // Changing the choice can report one option going off and another going on. Only the latter
    // starts work, so the choice is applied once.
    if (switchedOn) commands::CommandUtil::Execute(applyOnceSettled());
}

// A frame later the toggle group has settled.
Routine NectraDifficultyPromptBehavior::applyOnceSettled() {
    co_yield NextFrame;
    applyChoice();
}

void NectraDifficultyPromptBehavior::applyChoice() {
    // If the view closed during the wait, no option counts as on, and the stored difficulty stays
    // as it was.
    const auto chosen = std::ranges::find_if(difficultyOptions, isOn);
    if (chosen == difficultyOptions.end()) return;
    data().difficulty = static_cast<int>(chosen - difficultyOptions.begin());
    // Hiding comes before showing, since an object that is in both lists would otherwise end up
    // hidden.
    setActive(difficultyDependents, false);
    setActive(data().difficulty == 0 ? showOnNovice : showOnNonNovice, true);
    setActive(showOnLeader4, false);
    // Only the first seat counts. The test for an empty list has to come first, because front()
    // needs an element.
    setActive(showOnLeader4, !data().leaders.empty() && data().leaders.front() == NectraLeaders::Leader4);
    PlaydenPrefs::Get().NectraDifficulty.Set(data().difficulty);
}

void NectraDifficultyPromptBehavior::Event_PickRandom() {
    std::vector<Ref<Toggle>> candidates = difficultyOptions;
    // Taking out the current option makes the draw land on a different difficulty. If no other is
    // left, nothing changes.
    std::erase_if(candidates, isOn);
    SwitchOnAtRandom(candidates);
}

void NectraDifficultyPromptBehavior::Event_Continue() {
    goTo<NectraTessmarksPrompt>();
}

void NectraDifficultyPromptBehavior::Event_GoBack() {
    goTo<NectraChooseRivalsPrompt>();
}

void NectraTessmarksPromptBehavior::Describe(Type<NectraTessmarksPromptBehavior>& type) {
    using B = NectraTessmarksPromptBehavior;
    type.Base<NectraSetupBehaviour>()
        .Field("difficultyOptions", &B::difficultyOptions)
        .Field("instructions", &B::instructions)
        .Field("instructionKeys", &B::instructionKeys)
        .Operation("Event_Continue", &B::Event_Continue);
}

void NectraTessmarksPromptBehavior::OnStart() {
    // All are hidden first, so that just the one for the stored difficulty remains. A difficulty
    // of 2 shows the third object and the third instruction key.
    setActive(difficultyOptions, false);
    difficultyOptions.at(data().difficulty)->SetActive(true);
    instructions->text = core::L::LT(instructionKeys.at(data().difficulty));
}

}  // namespace kvr::companion
