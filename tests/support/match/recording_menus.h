/*
 * Implements the match's menu navigation without opening anything: each request adds a fixed name
 * to `menus`, in call order, and answers with a no-op command.
 */
#pragma once

#include <string>
#include <vector>

#include "commands/blocks/leaves.h"
#include "match/navigation/menu_navigation.h"

namespace kvr::testing {

/// Menus that only remember which menu was asked for, and what each pop-up showed.
struct RecordingMenus : match::IMenuNavigation {
    commands::CommandPtr ShowGameSelect() override { return asked("game select"); }
    commands::CommandPtr ShowContinueGame() override { return asked("continue game"); }
    commands::CommandPtr ShowSoloGameType() override { return asked("solo game type"); }
    commands::CommandPtr ShowCampaign() override { return asked("campaign"); }
    commands::CommandPtr ReconnectTo(const core::GameID&) override { return asked("reconnect"); }
    commands::CommandPtr ShowNotificationPopup(const match::NotificationPopupData& data) override {
        // Stored together with the "popup" entry, so the n-th of these belongs to the n-th "popup"
        // in `menus`.
        popups.push_back(data);
        return asked("popup");
    }

    // Records when the command is asked for, not when it runs, so a command that is never executed
    // counts too.
    commands::CommandPtr asked(const std::string& menu) {
        menus.push_back(menu);
        return commands::Noop();
    }

    std::vector<std::string> menus;
    std::vector<match::NotificationPopupData> popups;
};

}  // namespace kvr::testing
