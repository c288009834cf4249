/*
 * Ties companions to scenes. Changing section runs a scene change by the section's name, a global
 * slot holds the current manager, and a scene name stored on the device is reopened at the start.
 */
#include "companion/shell/sections.h"

#include "app/scenes/change_scene.h"
#include "commands/commands.h"
#include "companion/shell/data_controller.h"
#include "companion/shell/screen_controller.h"
#include "engine/assets/scenes.h"
#include "engine/base/global.h"
#include "engine/device/preferences.h"

namespace kvr::companion {

using namespace engine;

namespace {

struct CurrentManager {
    Ref<CompanionsManager> instance;
};

}  // namespace

void CompanionsSection::Describe(Type<CompanionsSection>& type) {
    type.Base<Component>().Field("data", &CompanionsSection::data).Field("screen", &CompanionsSection::screen);
}

void CompanionsManager::Describe(Type<CompanionsManager>& type) {
    type.Base<Component>()
        .Field("ActiveSection", &CompanionsManager::ActiveSection)
        .Operation("ChangeSection", &CompanionsManager::ChangeSection);
}

Ref<CompanionsManager> CompanionsManager::Instance() {
    return Global<CurrentManager>::Get().instance;
}

void CompanionsManager::ChangeSection(Ref<CompanionsSection> section) {
    // The section must not be null. Only its scene name is used.
    commands::CommandUtil::Execute(std::make_shared<app::ChangeScene>(section->SceneName()));
}

void CompanionsManager::OnCreate() {
    // A later manager leaves the slot alone while it is taken.
    if (!Instance()) Global<CurrentManager>::Get().instance = this;
}

void ResumeGameInProgress::Describe(Type<ResumeGameInProgress>& type) {
    type.Base<Component>().Field("resumeUI", &ResumeGameInProgress::resumeUI);
}

Routine ResumeGameInProgress::reopen() {
    const std::string scene = Preferences::GetString("gameInProgress");
    // Set in both cases, so the notice is also hidden when there is nothing to reopen.
    resumeUI->SetActive(!scene.empty());
    if (scene.empty()) co_return;
    // Leaves the notice up for two seconds. The name was read before the wait, so a change of the
    // preference meanwhile has no effect.
    co_yield WaitForSeconds{2};
    Scenes::LoadAsync(scene);
}

}  // namespace kvr::companion
