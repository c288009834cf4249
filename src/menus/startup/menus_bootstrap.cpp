/*
 * Starts the app from the menus scene and, unless another destination was set, continues with the
 * framework's first scene command.
 */
#include "menus/startup/menus_bootstrap.h"

#include "app/startup/game_init.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"

namespace kvr::menus {

void MenusBootstrap::Describe(engine::Type<MenusBootstrap>& type) {
    type.Base<app::Bootstrap>();
}

void MenusBootstrap::Continue() {
    if (Destination != app::BootstrapDestination::Other) return Bootstrap::Continue();
    const auto init = core::Finder::FindOrThrow<app::GameInit>();
    commands::CommandUtil::Execute(init->BaseFirstSceneCommand());
}

void MenusBootstrap::OnCreate() {
    Bootstrap::OnCreate();
    // Only the bootstrap that the base has made the instance may switch the scene off; its own
    // object stays on.
    if (Instance() != this) return;
    for (const auto& root : engine::Scenes::RootObjects()) {
        if (root && root != &sceneObject()) root->SetActive(false);
    }
}

}  // namespace kvr::menus
