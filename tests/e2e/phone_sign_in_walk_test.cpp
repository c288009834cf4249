#include <fmt/core.h>
#include <gmock/gmock.h>

#include <boost/json.hpp>

#include "e2e/account_walks.h"
#include "support/match/edition/edition_account_service.h"

namespace kvr::testing {
namespace {

/// One walk of the phone, by taps or by keys alone.
struct Pass {
    Walk walk;
    bool byKeys;
};

void PrintTo(const Pass& pass, std::ostream* out) {
    *out << pass.walk.name << (pass.byKeys ? "_keys" : "_taps");
}

/// The account of the edition's servers whose sign-in is refused as from an app too old for the service.
constexpr const char* Outdated = "Elder";

/// A phone takes no launch token: it signs in at the menus' form, with an account of the test edition's servers,
/// typing its e-mail and password by taps on the fields or by keys alone. Each screen leaves a picture in the folder
/// that NECTRA_SCREENSHOTS names.
class PhoneAtTheForm : public ::testing::TestWithParam<Pass> {
protected:
    void SetUp() override {
        news.Configure(window.package.Path());
        SetConfiguration(window.package.Path(), "NotificationURL", notifications.Url());
        window.pictures = std::string("phone-") + walkOf().name;
        window.Start(walkOf().options, walkOf().language, false);
        window.player->ReadUntil("scene Menus");
        // The tutorial's offer comes a few seconds after the start, and is declined for good.
        window.Click({"Never"});
        window.Await("Multiplayer");
    }

    static const Walk& walkOf() { return GetParam().walk; }
    static std::string pass() { return GetParam().byKeys ? "keys" : "taps"; }

    void press(const std::string& name) {
        if (GetParam().byKeys) {
            window.PressByKeys(name);
        } else {
            window.Click({name});
        }
    }

    /// Opens the form from the main menu and signs in there: a tap on each field and on its sign-in button, or by keys
    /// onto each field and Return in the password's.
    void signIn(const std::string& email, const std::string& password, const std::string& stage) {
        press("SignIn");
        window.Await("Email");
        if (GetParam().byKeys) {
            window.FocusByKeys("Email");
            window.display.TypeText(email);
            window.FocusByKeys("Password");
            window.display.TypeText(password);
        } else {
            window.Click({"Email"});
            window.display.TypeText(email);
            window.Click({"Password"});
            window.display.TypeText(password);
        }
        window.WaitUntilStill();
        walk.Look(pass() + "-" + stage);
        if (GetParam().byKeys) {
            window.display.PressKey("Return");
        } else {
            window.Click({"SignIn"});
        }
    }

    /// The message of a sign-in that the service refused with that status, whose confirmation leads back to the main
    /// menu.
    void refused(int status, const std::string& stage) {
        window.Await("Confirm");
        EXPECT_GT(window.player->Count(fmt::format("LoginForm.orElse: {}\n", status)), 0) << window.player->Output();
        window.WaitUntilStill();
        walk.Look(pass() + "-" + stage);
        press("Confirm");
        window.Await("Multiplayer");
        window.WaitUntilStill();
        EXPECT_TRUE(window.PointOf("SignIn")) << boost::json::serialize(window.Screen());
        EXPECT_FALSE(window.PointOf("SignOut")) << boost::json::serialize(window.Screen());
    }

    const NewsService news;
    HeldNotifications notifications;
    EditionWindow window{walkOf().size, std::string("--locked-game lantern --outdated-account ") + Outdated};
    AccountWalk walk{window};
};

/// Signed in, the walk reaches every signed-in screen that the phone shows, in a real window of a phone's size.
class PhoneSignInWalkTest : public PhoneAtTheForm {};

TEST_P(PhoneSignInWalkTest, SignedInAtTheFormThePhoneReachesEverySignedInScreen) {
    const auto each = [&](const std::string& name) { press(name); };
    // A wrong password is refused as the service refuses it, and the form can be filled again.
    signIn(EditionAccountService::EmailOf("Ash"), "wrong1", "sign-in-wrong-password");
    refused(403, "wrong-password");
    signIn(EditionAccountService::EmailOf("Ash"), EditionAccountService::Password, "sign-in");
    window.Await("SignOut");
    walk.Look(pass() + "-main-signed-in");
    walk.SignedIn(each, pass());
    walk.LockedGame(each, pass());
    walk.Notification(notifications, window.server.accounts.at("Ash"), each, pass());
    // The platform's landing lies beyond the multiplayer menu, and its lobby beyond the landing.
    press("Multiplayer");
    press("PlayDen");
    window.Await("Companions");
    WalkThePlatformLobby(window, each, [&](const std::string& stage, const std::string& control) {
        window.Await(control);
        walk.Look(pass() + "-" + stage);
    });
    press("Back");
    window.Await("Multiplayer");
    window.Quit();
}

/// An app too old for the service is told so at the form, at a phone's size and at a laptop's.
class OutdatedAppSignInWalkTest : public PhoneAtTheForm {};

TEST_P(OutdatedAppSignInWalkTest, AnAppTooOldForTheServiceIsToldToUpdateAtTheForm) {
    signIn(EditionAccountService::EmailOf(Outdated), EditionAccountService::Password, "sign-in-outdated");
    // The service answers 426, the status of a client that must upgrade, whatever code its error record holds.
    refused(426, "outdated");
    window.Quit();
}

const Walk Phone{"de", {2340, 1080}, "--platform android --dpi 400", "LC_ALL=de_DE.UTF-8", false};
const Walk PhoneAtLaptopSize{"fr_at_laptop_size", {1280, 720}, "--platform android", "LC_ALL=fr_FR.UTF-8", false};

std::string nameOf(const ::testing::TestParamInfo<Pass>& each) {
    return fmt::format("{}_{}", each.param.walk.name, each.param.byKeys ? "keys" : "taps");
}

INSTANTIATE_TEST_SUITE_P(, PhoneSignInWalkTest, ::testing::Values(Pass{Phone, false}, Pass{Phone, true}), nameOf);
INSTANTIATE_TEST_SUITE_P(, OutdatedAppSignInWalkTest,
                         ::testing::Values(Pass{Phone, false}, Pass{Phone, true}, Pass{PhoneAtLaptopSize, false},
                                           Pass{PhoneAtLaptopSize, true}),
                         nameOf);

}  // namespace
}  // namespace kvr::testing
