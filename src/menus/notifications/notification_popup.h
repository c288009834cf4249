#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "engine/canvas/graphics/rich_label.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// What a pop-up about an online game shows, in the player's language.
struct NotificationPopupData {
    /// The body's key gets ".1" to ".4" by the number of other players, plus one, whose names are its arguments.
    /// `screenName`, the local player's, is left out of them.
    NotificationPopupData(const std::string& titleKey, const std::string& bodyKey,
                          const std::vector<std::string>& userNames, std::optional<core::GameID> gameID,
                          bool actionable, const std::optional<std::string>& screenName);

    std::string Title;
    std::string Body;
    std::optional<core::GameID> GameID;
    bool IsActionable = false;
    std::vector<std::string> usernames;
};

/// The signed-in player's screen name, which pop-ups leave out of their names; none without an account.
std::optional<std::string> SignedInScreenName();

/// A small dialog on the stack with a notification about an online game, which may offer to go to it. Once an
/// actionable one has been closed, this dialog shows no further pop-ups.
class NotificationPopupDialog : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<NotificationPopupDialog>& type);

    using DialogRenderer::Show;
    engine::Routine Show(NotificationPopupData data);
    engine::Routine ShowOnStack() override;
    void Hide() override;
    void GoToGame();

    engine::Ref<engine::RichLabel> title;
    engine::Ref<engine::RichLabel> body;
    engine::Ref<engine::SceneObject> actionableButtons;
    engine::Ref<engine::SceneObject> nonActionableButtons;

private:
    std::optional<NotificationPopupData> popupData;
    bool shouldShow = true;
    bool goingToGame = false;
};

/// Where the device's push notifications would arrive; a phone's services are not here, so it does nothing.
class PushNotificationResponder : public engine::Component {
public:
    static void Describe(engine::Type<PushNotificationResponder>& type);

    void OnApplicationFocus(bool) override {}
};

}  // namespace kvr::menus
