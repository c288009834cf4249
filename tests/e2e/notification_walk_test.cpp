#include <gmock/gmock.h>

#include "e2e/account_walks.h"

namespace kvr::testing {
namespace {

/// The notification pop-up, signed in by the launch's token in a real window of a laptop's size and of a phone's: a
/// notification pushed for the player once the menus are up shows at the next poll, and goes by a tap, or by keys
/// alone. Each leaves a picture in the folder that NECTRA_SCREENSHOTS names.
class NotificationWalkTest : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override {
        SetConfiguration(window.package.Path(), "NotificationURL", notifications.Url());
        window.pictures = std::string("notification-") + GetParam().name;
        window.Start(GetParam().options, GetParam().language, GetParam().signedIn);
    }

    HeldNotifications notifications;
    EditionWindow window{GetParam().size};
    AccountWalk walk{window};
};

TEST_P(NotificationWalkTest, ANotificationPushedForTheSignedInPlayerShowsItsPopUpAtTheNextPollAndGoesWhenDismissed) {
    window.player->ReadUntil("scene Menus");
    window.player->ReadUntil("signed in " + window.server.accounts.at("Ash"));
    window.Click({"Never"});
    if (GetParam().size.x > 2000) {
        walk.Notification(
            notifications, window.server.accounts.at("Ash"), [&](const std::string& name) { window.PressByKeys(name); },
            "keys");
    } else {
        walk.Notification(
            notifications, window.server.accounts.at("Ash"), [&](const std::string& name) { window.Click({name}); },
            "taps");
    }
    window.Quit();
}

INSTANTIATE_TEST_SUITE_P(, NotificationWalkTest,
                         ::testing::Values(Walk{"laptop", {1280, 720}, "", "LC_ALL=C.UTF-8", true},
                                           Walk{"phone_size_de", {2340, 1080}, "", "LC_ALL=de_DE.UTF-8", true}),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace kvr::testing
