#pragma once

#include "engine/scene/component.h"
#include "match/navigation/menu_navigation.h"

namespace kvr::menus {

/// The ways from a match to these menus. A menu that this scene lacks gives way to the main menu.
class MenusNavigation final : public match::IMenuNavigation {
public:
    commands::CommandPtr ShowGameSelect() override;
    /// The games in progress; the main menu when this scene has none.
    commands::CommandPtr ShowContinueGame() override;
    commands::CommandPtr ShowSoloGameType() override;
    commands::CommandPtr ShowCampaign() override;
    /// Through the continue-game menu when it is there, otherwise straight to the game's turn.
    commands::CommandPtr ReconnectTo(const core::GameID& game) override;
    commands::CommandPtr ShowNotificationPopup(const match::NotificationPopupData& data) override;
};

/// Gives the match library the menus' navigation; it belongs on the managers, which outlast every scene.
class MenusNavigationInstaller : public engine::Component {
public:
    static void Describe(engine::Type<MenusNavigationInstaller>& type);

    void OnCreate() override;
};

}  // namespace kvr::menus
