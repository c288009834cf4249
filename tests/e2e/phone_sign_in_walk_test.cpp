#include <fmt/core.h>
#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <thread>

#include "e2e/account_walks.h"
#include "support/match/edition/edition_account_service.h"

namespace kvr::testing {
namespace {

using namespace std::chrono_literals;

/// One walk of the phone, by taps or by keys alone.
struct Pass {
    Walk walk;
    bool byKeys;
    /// Creating an account, a screen name that another account holds is tried first.
    bool takenNameFirst = false;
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
        scoreboards.Configure(window.package.Path());
        SetConfiguration(window.package.Path(), "NotificationURL", notifications.Url());
        window.pictures = std::string("phone-") + walkOf().name;
        window.Start(walkOf().options, walkOf().language, false);
        window.player->ReadUntil("scene Menus");
        // The tutorial's offer comes a few seconds after the start, and is declined for good.
        window.Click({"Never"});
        window.Await("Multiplayer");
    }

    static const Walk& walkOf() { return GetParam().walk; }
    std::string pass() const { return byKeys ? "keys" : "taps"; }

    void press(const std::string& name) {
        if (byKeys) {
            window.PressByKeys(name);
        } else {
            window.Click({name});
        }
    }

    /// Types the text into the field, reached by a tap or by keys.
    void fill(const std::string& field, const std::string& text) {
        if (byKeys) {
            window.FocusByKeys(field);
        } else {
            window.Click({field});
        }
        window.display.TypeText(text);
    }

    /// Opens the form from the main menu and signs in there: a tap on each field and on its sign-in button, or by keys
    /// onto each field and Return in the password's.
    void signIn(const std::string& email, const std::string& password, const std::string& stage) {
        press("SignIn");
        window.Await("Email");
        fill("Email", email);
        fill("Password", password);
        window.WaitUntilStill();
        walk.Look(pass() + "-" + stage);
        if (byKeys) {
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

    /// Opens the new-account form from the main menu and sends it filled: a tap on each field and on its button, or by
    /// keys onto each field and Return in the last.
    void createAccount(const std::string& email, const std::string& name, const std::string& password,
                       const std::string& stage) {
        press("SignIn");
        press("NewAccount");
        window.Await("RetypePassword");
        fill("Email", email);
        fill("ScreenName", name);
        fill("Password", password);
        fill("RetypePassword", password);
        window.WaitUntilStill();
        walk.Look(pass() + "-" + stage);
        if (byKeys) {
            window.display.PressKey("Return");
        } else {
            window.Click({"CreateAccount"});
        }
    }

    const NewsService news;
    const Scoreboards scoreboards;
    HeldNotifications notifications;
    EditionWindow window{walkOf().size, std::string("--locked-game lantern --outdated-account ") + Outdated};
    AccountWalk walk{window};
    bool byKeys = GetParam().byKeys;
};

/// Signed in, the walk reaches every signed-in screen that the phone shows, in a real window of a phone's size and of a
/// laptop's.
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
    walk.Leaderboards(scoreboards, each, pass());
    window.Quit();
}

/// Signed in at the form, a phone whose online match loses the session says so, though the remembered sign-in brings
/// the session back: the alert is left by a tap or by the keys, and leads through the silent sign-in to the games in
/// progress.
class PhoneSessionLostWalkTest : public PhoneAtTheForm {};

TEST_P(PhoneSessionLostWalkTest, InAnOnlineMatchTheAlertSaysWhyAndOkLeadsToTheGamesInProgress) {
    signIn(EditionAccountService::EmailOf("Ash"), EditionAccountService::Password, "sign-in");
    window.Await("SignOut");
    // The match is reached by taps on either pass: the lobby's form is another walk's.
    window.Click({"Multiplayer", "Lobby"});
    window.Await("CreateGame");
    window.CreateGameAgainstTheComputer(pass() + "-create", pass() + "-waiting-room");
    window.Await("Menu");
    window.server.Control("cut-sessions");
    try {
        window.Await("Ok");
    } catch (...) {
        ADD_FAILURE() << window.player->Output();
        throw;
    }
    walk.Look(pass() + "-match-session-lost");
    press("Ok");
    // Back in the menus the remembered sign-in opens the session again, and the way leads on to the games in progress.
    window.player->ReadUntil("scene Menus");
    window.Await("FindGame");
    window.Await("Refresh");
    window.WaitUntilStill();
    walk.Look(pass() + "-games-in-progress-after-the-alert");
    // The form that the way passed through is gone, not left drawn over the list and taking taps.
    EXPECT_FALSE(window.PointOf("Email")) << boost::json::serialize(window.Screen());
    window.Quit();
}

/// Signed out and then signed in at the form, the walk reaches every account screen of each, at a phone's size and at a
/// laptop's.
class SignedOutThenInWalkTest : public PhoneAtTheForm {};

TEST_P(SignedOutThenInWalkTest, EveryAccountScreenIsReachedSignedOutAndThenSignedInAtTheForm) {
    const auto each = [&](const std::string& name) { press(name); };
    walk.SignedOut(each, pass() + "-signed-out");
    signIn(EditionAccountService::EmailOf("Ash"), EditionAccountService::Password, "sign-in");
    window.Await("SignOut");
    walk.Look(pass() + "-main-signed-in");
    walk.SignedIn(each, pass());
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

/// The new-account form, filled by taps and then by keys: the service creates each account, and the form thanks the
/// player for it and signs in with it, and a screen name that an account holds already is refused in the service's
/// words.
class NewAccountWalkTest : public PhoneAtTheForm {
protected:
    /// The thanks for a new account, which shows while the sign-in with it runs and stays until it is answered, and
    /// the main menu signed in with it after that.
    void thanked(const std::string& stage) {
        window.Await("Confirm");
        window.WaitUntilStill();
        walk.Look(pass() + "-" + stage);
        press("Confirm");
        window.Await("SignOut");
        walk.Look(pass() + "-" + stage + "-signed-in");
    }
};

TEST_P(NewAccountWalkTest, ANewAccountIsThankedForAndSignedInWithAndATakenScreenNameIsRefused) {
    if (GetParam().takenNameFirst) {
        // The edition's account "Ash" holds it, in another letter case.
        createAccount("ashgrove@edition.invalid", "ASH", "quince7", "new-account-taken-name");
        window.Await("Confirm");
        window.WaitUntilStill();
        walk.Look(pass() + "-taken-name");
        // The form stays as it was filled, and its Back leads home.
        press("Confirm");
        window.Await("RetypePassword");
        walk.Back();
        window.Await("Multiplayer");
    }
    createAccount("quill@edition.invalid", "Quill", "quince7", "new-account");
    thanked("thanks");
    press("SignOut");
    press("SignOut");
    window.Await("SignIn");
    byKeys = true;
    createAccount("sorrel@edition.invalid", "Sorrel", "thyme42", "new-account");
    thanked("thanks");
    window.Quit();
}

const Walk Phone{"de", {2340, 1080}, "--platform android --dpi 400", "LC_ALL=de_DE.UTF-8", false};
const Walk PhoneAtLaptopSize{"fr_at_laptop_size", {1280, 720}, "--platform android", "LC_ALL=fr_FR.UTF-8", false};

std::string nameOf(const ::testing::TestParamInfo<Pass>& each) {
    return fmt::format("{}_{}", each.param.walk.name, each.param.byKeys ? "keys" : "taps");
}

// The service refuses in English, whatever the app's language, so the refusal is seen in English.
INSTANTIATE_TEST_SUITE_P(
    , NewAccountWalkTest,
    ::testing::Values(Pass{Walk{"laptop_en", {1280, 720}, "", "LC_ALL=C LANGUAGE=en", false}, false, true},
                      Pass{Walk{"phone_fr", {2340, 1080}, "--platform android --dpi 400", "LC_ALL=fr_FR.UTF-8", false},
                           false}),
    [](const auto& each) { return std::string(each.param.walk.name); });
// French by keys: its texts run longest on the keys' focused controls.
INSTANTIATE_TEST_SUITE_P(
    , SignedOutThenInWalkTest,
    ::testing::Values(Pass{Walk{"phone_fr", {2340, 1080}, "--platform android --dpi 400", "LC_ALL=fr_FR.UTF-8", false},
                           true},
                      Pass{Walk{"laptop_fr", {1280, 720}, "", "LC_ALL=fr_FR.UTF-8", false}, true}),
    nameOf);
INSTANTIATE_TEST_SUITE_P(, PhoneSignInWalkTest,
                         ::testing::Values(Pass{Phone, false}, Pass{Phone, true}, Pass{PhoneAtLaptopSize, false},
                                           Pass{PhoneAtLaptopSize, true}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(, PhoneSessionLostWalkTest,
                         ::testing::Values(Pass{Phone, false}, Pass{Phone, true}, Pass{PhoneAtLaptopSize, false},
                                           Pass{PhoneAtLaptopSize, true}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(, OutdatedAppSignInWalkTest,
                         ::testing::Values(Pass{Phone, false}, Pass{Phone, true}, Pass{PhoneAtLaptopSize, false},
                                           Pass{PhoneAtLaptopSize, true}),
                         nameOf);

}  // namespace
}  // namespace kvr::testing
