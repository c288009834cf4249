#include "menus/main/menus_navigation.h"

#include "app/scenes/change_scene.h"
#include "app/scenes/scene_names.h"
#include "commands/blocks/leaves.h"
#include "commands/chains/wrappers.h"
#include "core/services/finder.h"
#include "engine/base/log.h"
#include "menus/main/game_select_menu.h"

namespace kvr::menus {

using namespace engine;

namespace {

Routine toMainMenu() {
    co_yield std::make_shared<app::ChangeScene>(app::SceneNames::Menus, true);
    if (const auto menu = core::Finder::TryFind<GameSelectMenu>()) co_yield menu->Show();
}

}  // namespace

commands::CommandPtr MenusNavigation::ShowGameSelect() {
    return commands::AsCommand(toMainMenu());
}

commands::CommandPtr MenusNavigation::ReconnectTo(const core::GameID& game) {
    Log::Info("Rejoining " + game.ToString() + " waits for the live lobby; the main menu opens instead.");
    return ShowGameSelect();
}

commands::CommandPtr MenusNavigation::ShowNotificationPopup(const match::NotificationPopupData& data) {
    Log::Info("The notification " + data.titleKey + " has no pop-up in these menus yet.");
    return commands::Noop();
}

void MenusNavigationInstaller::Describe(Type<MenusNavigationInstaller>& type) {
    type.Base<Component>();
}

void MenusNavigationInstaller::OnCreate() {
    match::MenuNavigation::SetNavigation(std::make_shared<MenusNavigation>());
}

}  // namespace kvr::menus
