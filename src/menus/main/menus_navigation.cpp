/*
 * Gives the match code its ways back into the menus, as commands made from routines. Each way
 * looks its dialog up after any change of scene, because the dialogs are found in the scene that
 * is then loaded. Where the solo or continue menu is missing, the way ends at the main menu
 * instead. The installer registers this navigation when its component is created.
 */
#include "menus/main/menus_navigation.h"

#include "app/scenes/change_scene.h"
#include "app/scenes/scene_names.h"
#include "commands/blocks/leaves.h"
#include "commands/chains/outcomes.h"
#include "commands/chains/wrappers.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/base/log.h"
#include "match/roads/play_turn_commands.h"
#include "menus/continue/continue_game_menu.h"
#include "menus/main/game_select_menu.h"
#include "menus/notifications/notification_popup.h"
#include "menus/solo/solo_menus.h"
#include "net/account/account_provider.h"

namespace kvr::menus {

using namespace engine;

namespace {

// Changes the scene even when the menus are already the active one, unlike intoMenus. Without a
// main menu in it, the routine ends after the change.
Routine toMainMenu() {
    co_yield std::make_shared<app::ChangeScene>(app::SceneNames::Menus, true);
    if (const auto menu = core::Finder::TryFind<GameSelectMenu>()) co_yield menu->Show();
}

Routine intoMenus() {
    if (Scenes::ActiveName() != app::SceneNames::Menus) {
        co_yield std::make_shared<app::ChangeScene>(app::SceneNames::Menus, true);
    }
}

Routine toSoloGameType(bool thenCampaign) {
    co_yield intoMenus();
    const auto menu = core::Finder::TryFind<SoloGameTypeSelectMenu>();
    if (!menu) {
        co_yield toMainMenu();
        co_return;
    }
    co_yield menu->Show();
    // Waits for the game type menu to be shown first, so the campaign is entered from it.
    if (thenCampaign) menu->Goto<SinglePlayerCampaignMenu>();
}

Routine toContinueGame() {
    co_yield intoMenus();
    const auto menu = core::Finder::TryFind<ContinueGameMenu>();
    if (!menu) {
        co_yield toMainMenu();
        co_return;
    }
    co_yield menu->Show();
}

// Takes the id by value: the routine runs after ReconnectTo has returned, when a reference to the
// caller's id could be dangling.
Routine reconnectTo(core::GameID game) {
    if (const Ref<ContinueGameMenu> menu = core::Finder::TryFind<ContinueGameMenu>()) {
        // The command lasts as long as the menu is connecting. The reference is tested again on
        // each frame, so a menu destroyed meanwhile ends the wait.
        menu->ReconnectTo(game);
        while (menu && menu->connecting()) co_yield NextFrame;
        co_return;
    }
    // A failed turn leaves the player where they are, as the menu's does.
    co_yield std::make_shared<match::PlayAsyncTurnCommand>(game, "", 0) | commands::OrElse([] {});
}

}  // namespace

commands::CommandPtr MenusNavigation::ShowGameSelect() {
    return commands::AsCommand(toMainMenu());
}

commands::CommandPtr MenusNavigation::ShowSoloGameType() {
    return commands::AsCommand(toSoloGameType(false));
}

commands::CommandPtr MenusNavigation::ShowCampaign() {
    return commands::AsCommand(toSoloGameType(true));
}

commands::CommandPtr MenusNavigation::ShowContinueGame() {
    return commands::AsCommand(toContinueGame());
}

commands::CommandPtr MenusNavigation::ReconnectTo(const core::GameID& game) {
    return commands::AsCommand(reconnectTo(game));
}

commands::CommandPtr MenusNavigation::ShowNotificationPopup(const match::NotificationPopupData& data) {
    const auto dialog = core::Finder::TryFind<NotificationPopupDialog>();
    // Without a pop-up dialog the caller still gets a command it can run, one that does nothing.
    if (!dialog) {
        Log::Info("There is no pop-up here for the notification " + data.titleKey + ".");
        return commands::Noop();
    }
    return commands::AsCommand(dialog->Show(NotificationPopupData(data.titleKey, data.bodyKey, data.userNames,
                                                                  data.gameID, data.actionable, SignedInScreenName())));
}

void MenusNavigationInstaller::Describe(Type<MenusNavigationInstaller>& type) {
    type.Base<Component>();
}

void MenusNavigationInstaller::OnCreate() {
    match::MenuNavigation::SetNavigation(std::make_shared<MenusNavigation>());
}

}  // namespace kvr::menus
