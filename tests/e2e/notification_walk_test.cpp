#include <gmock/gmock.h>

#include "e2e/account_walks.h"

namespace kvr::testing {
namespace {

/// One walk, by taps or by keys alone.
struct Pass {
    Walk walk;
    bool byKeys;
};

void PrintTo(const Pass& pass, std::ostream* out) {
    *out << pass.walk.name << (pass.byKeys ? "_keys" : "_taps");
}

/// The notification pop-up, signed in by the launch's token in a real window of a laptop's size and of a phone's: a
/// notification pushed for the player once the menus are up shows at the next poll, and goes by a tap, or by keys
/// alone. Each leaves a picture in the folder that NECTRA_SCREENSHOTS names.
class NotificationWalkTest : public ::testing::TestWithParam<Pass> {
protected:
    void SetUp() override {
        SetConfiguration(window.package.Path(), "NotificationURL", notifications.Url());
        window.pictures = std::string("notification-") + walkOf().name;
        window.Start(walkOf().options, walkOf().language, walkOf().signedIn);
    }

    static const Walk& walkOf() { return GetParam().walk; }

    HeldNotifications notifications;
    EditionWindow window{walkOf().size};
    AccountWalk walk{window};
};

TEST_P(NotificationWalkTest, ANotificationPushedForTheSignedInPlayerShowsItsPopUpAtTheNextPollAndGoesWhenDismissed) {
    window.player->ReadUntil("scene Menus");
    window.player->ReadUntil("signed in " + window.server.accounts.at("Ash"));
    window.Click({"Never"});
    const bool byKeys = GetParam().byKeys;
    walk.Notification(
        notifications, window.server.accounts.at("Ash"),
        [&](const std::string& name) { byKeys ? window.PressByKeys(name) : window.Click({name}); },
        byKeys ? "keys" : "taps");
    window.Quit();
}

const Walk Laptop{"laptop", {1280, 720}, "", "LC_ALL=C.UTF-8", true};
const Walk PhoneSize{"phone_size_de", {2340, 1080}, "", "LC_ALL=de_DE.UTF-8", true};

INSTANTIATE_TEST_SUITE_P(, NotificationWalkTest,
                         ::testing::Values(Pass{Laptop, false}, Pass{Laptop, true}, Pass{PhoneSize, false},
                                           Pass{PhoneSize, true}),
                         [](const auto& each) {
                             return std::string(each.param.walk.name) + (each.param.byKeys ? "_keys" : "_taps");
                         });

}  // namespace
}  // namespace kvr::testing
