/*
 * Registers the main menu scene's component types with the engine in one place, so that start-up
 * code calls a single function and keeps no list of its own.
 */
#include "menus/main/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/main/disconnected_alert.h"
#include "menus/main/game_select_menu.h"
#include "menus/main/menu_alerts.h"
#include "menus/main/menus_navigation.h"
#include "menus/startup/menus_bootstrap.h"
#include "menus/startup/startup_prompts.h"

namespace kvr::menus {

void RegisterMainTypes() {
    engine::Types::Register<GameSelectMenu, GlobalNav, MultiplayerGameSelect, GamesListErrorDialog, NetworkObserver>();
    // This component sits on the managers rather than in the menu scene, so it has its own call.
    engine::Types::Register<MenusNavigationInstaller>();
    engine::Types::Register<DisconnectedAlert, DisconnectedMenuAlert>();
    engine::Types::Register<MenusBootstrap, AutoUpdateCheck, UpdateVersionInfo, PromptForTutorialMenu,
                            QuitConfirmDialog>();
}

}  // namespace kvr::menus
