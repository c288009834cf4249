/*
 * Turns requests for the platform's prompts into display commands, each sent to the modal scope of
 * its layer and flavoured with the section's scene name. It also mirrors the audio preference onto
 * the master volume, by comparing the preference with a cached copy each frame. Nothing here waits
 * for a prompt's answer.
 */
#include "companion/shell/screen_controller.h"

#include "app/scenes/change_scene.h"
#include "app/scenes/playden_scenes.h"
#include "commands/commands.h"
#include "companion/shell/platform_prompts.h"
#include "companion/shell/sections.h"
#include "companion/startup/playden_prefs.h"
#include "engine/audio/audio_controller.h"
#include "engine/device/screen.h"
#include "ui/prompts/display_commands.h"

namespace kvr::companion {

using namespace engine;
using std::make_shared;

void ShowPrompt(ui::PromptPtr prompt, Ref<ui::ModalScope> scope) {
    // The command is executed and not kept, so a caller who wants the outcome must hold its own
    // reference to the prompt.
    commands::CommandUtil::Execute(make_shared<ui::DisplayGenericPrompt>(std::move(scope), std::move(prompt)));
}

void ScreenController::Describe(Type<ScreenController>& type) {
    type.Base<Component>()
        .Field("menusScope", &ScreenController::menusScope)
        .Field("settingsScope", &ScreenController::settingsScope)
        .Field("popupScope", &ScreenController::popupScope)
        .Field("curtainScope", &ScreenController::curtainScope)
        .Field("prompters", &ScreenController::prompters)
        .Field("onGameReady", &ScreenController::onGameReady)
        .Operation("OpenSettings", &ScreenController::OpenSettings)
        .Operation("OpenAbout", &ScreenController::OpenAbout)
        .Operation("GotoToPlayDen", &ScreenController::GotoToPlayDen)
        .Operation("GameReady", &ScreenController::GameReady);
}

CompanionsSection& ScreenController::Section() const {
    // Dereferenced without a check, so a CompanionsSection must be present beside this component.
    // Each prompt opened below relies on it through sceneFlavor.
    return *GetComponent<CompanionsSection>();
}

ui::Flavors ScreenController::sceneFlavor() const {
    return {Section().SceneName()};
}

void ScreenController::OpenSettings() {
    ShowPrompt(make_shared<SettingsPrompt>(sceneFlavor()), settingsScope);
}

void ScreenController::OpenAbout() {
    ShowPrompt(make_shared<AboutPrompt>(sceneFlavor()), settingsScope);
}

void ScreenController::Confirm(std::string titleKey, std::string bodyKey, std::string confirmKey) {
    ShowPrompt(make_shared<ConfirmPrompt>(titleKey, bodyKey, confirmKey, sceneFlavor()), popupScope);
}

void ScreenController::ConfirmOrCancel(std::string titleKey, std::string bodyKey, std::string confirmKey,
                                       std::string cancelKey) {
    // The prompt is created here and not handed back, so the caller does not get the answer from
    // this call.
    ShowPrompt(make_shared<ConfirmOrCancelPrompt>(titleKey, bodyKey, confirmKey, cancelKey, sceneFlavor()), popupScope);
}

void ScreenController::GotoToPlayDen() {
    // A companion opened straight from the command line comes before the product's start-up has named the scenes.
    app::PlaydenScenes::Get().NameForDevice();
    commands::CommandUtil::Execute(make_shared<app::ChangeScene>(app::PlaydenScenes::Get().Companions));
}

bool ScreenController::IsWorldSpaceInteractable() const {
    return std::ranges::none_of(prompters, [](const Ref<ui::ScopedPrompter>& prompter) {
        // An unbound entry or a prompter without a current prompt blocks nothing, since
        // dynamic_cast turns null into null. With an empty list the scene is interactable.
        return prompter && dynamic_cast<ui::IBlockWorldSpacePrompt*>(prompter->CurrentPrompt().get());
    });
}

void ScreenController::OnStart() {
    Screen::SetNeverSleep(true);
    // Applied without a comparison, since cachedAudio starts as true whatever the preference says.
    applyAudio(PlaydenPrefs::Get().Audio.Get());
}

void ScreenController::OnFrame() {
    // With only two states, a difference means that the new one is the opposite of the cached one.
    // A stored false against a cached true calls applyAudio(false), which sets the volume to 0.
    if (PlaydenPrefs::Get().Audio.Get() != cachedAudio) applyAudio(!cachedAudio);
}

void ScreenController::applyAudio(bool audible) {
    // Has to change together with the volume; otherwise OnFrame would see the same difference
    // again on every frame.
    cachedAudio = audible;
    Audio::SetMasterVolume(audible ? 1 : 0);
}

}  // namespace kvr::companion
