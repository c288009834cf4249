#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/base/command.h"
#include "core/ids/id_kinds.h"

namespace kvr::match {

/// What a pop-up of the account platform's notifications shows: the keys of its texts, the other players and the game
/// it leads to.
struct NotificationPopupData {
    std::string titleKey;
    std::string bodyKey;
    std::vector<std::string> userNames;
    std::optional<core::GameID> gameID;
    bool actionable = false;
};

/// The way from a match to the menus, which the menus library provides. Each answer is the command that opens a menu;
/// the caller runs it.
class IMenuNavigation {
public:
    virtual ~IMenuNavigation() = default;

    virtual commands::CommandPtr ShowGameSelect() = 0;
    virtual commands::CommandPtr ShowContinueGame() = 0;
    virtual commands::CommandPtr ShowSoloGameType() = 0;
    /// Through the solo game-type menu to the single-player campaign.
    virtual commands::CommandPtr ShowCampaign() = 0;
    virtual commands::CommandPtr ReconnectTo(const core::GameID& game) = 0;
    virtual commands::CommandPtr ShowNotificationPopup(const NotificationPopupData& data) = 0;
};

/// What progression learns of matches, which the menus library provides.
class IProgressionHook {
public:
    virtual ~IProgressionHook() = default;

    /// For the challenges that count matches.
    virtual void MatchStarted() = 0;
    /// The player's current level; none when there are no levels.
    virtual std::optional<int> CurrentLevel() = 0;
};

/// The menus' implementations, set once they are there. Without them navigation logs and does nothing, and there is no
/// level.
namespace MenuNavigation {

void SetNavigation(std::shared_ptr<IMenuNavigation> navigation);
void SetProgression(std::shared_ptr<IProgressionHook> progression);
/// Never none.
IMenuNavigation& Navigation();
IProgressionHook& Progression();

}  // namespace MenuNavigation

}  // namespace kvr::match
