#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menus/continue/player_list.h"
#include "menus/notifications/notification_popup.h"
#include "net/notifications/notifications.h"
#include "net/records/pbm_messages.h"

namespace kvr::menus {

/// Shows the platform's notifications about online games one at a time in the pop-up on its own object, and takes
/// the player to a notification's game.
class WuxNotifications : public engine::Component {
public:
    static constexpr int StillInGameSeconds = 30;
    static constexpr const char* StillInGameAddress = "{0}isplayerstillactiveingame?gameID={1}&client={2}";

    static void Describe(engine::Type<WuxNotifications>& type);

    /// The game of a turn or a found match, or of a game's end; none for anything else.
    static std::optional<core::GameID> GetGameID(const net::Notification& notice);
    /// One row for each name, in order, without the first that is the remembered screen name or user name.
    static std::vector<PlayerListData> PlayerSlotsString(std::vector<std::string> names);

    void OnStart() override;
    void OnFrame() override;

    /// Lets the display go on with the next notification; without a current one it hides the pop-up.
    void AcknowledgeNotification();
    /// Acknowledges the current notification and plays its game's turn; the notification stays current.
    void GoToGame();
    const net::NotificationPtr& Current() const { return current; }

    /// The client code of the still-in-game request.
    std::string client;

protected:
    /// The pop-up of a turn.
    virtual NotificationPopupData ShowMultiplayerNotification(int turnNumber, const core::GameID& game,
                                                              const std::vector<std::string>& userNames);
    /// Nothing is shown for a game's end; the display goes on with the next notification.
    virtual void handlePBMGameEnded(const net::IPBMGameEnded& /*message*/) {}
    /// Whether the live lobby's open view of this game takes the announcement itself, and starts its turn.
    virtual bool lobbyTakes(const net::PBMTurnReady& turn);
    virtual bool lobbyTakes(const net::PBMMatchFound& match);

private:
    engine::Routine waitForNotifications();
    engine::Routine showNotifications();
    /// Shows a pop-up, or acknowledges the notification when there is none to show.
    engine::Routine handleCurrent();
    engine::Routine handleTurn(std::shared_ptr<const net::PBMTurnReady> turn);
    void handleMatchFound(const net::PBMMatchFound& match);
    void show(const NotificationPopupData& data);
    void replaceFoundMatchByItsTurn();
    void startDisplay();
    void connectToGame();
    bool initialized() const { return notifications && notifications->Initialized(); }

    engine::Ref<net::Notifications> notifications;
    net::NotificationPtr current;
    std::uint64_t cachedVersion = 0;
    engine::Ref<NotificationPopupDialog> popup;
    /// One display routine at a time: acknowledging clears the current one and moves the version in one frame.
    /// The pop-up's opening, which a hide must not overtake.
    engine::RoutineHandle opening;
    bool displaying = false;
    bool started = false;
};

}  // namespace kvr::menus
