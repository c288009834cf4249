#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <functional>
#include <utility>

#include "e2e/edition_window.h"
#include "support/match/edition/edition_account_service.h"

namespace kvr::testing {
namespace {

/// Walks the loss of a signed-in player's session in a real window: the server cuts the lobby's connections as a lost
/// network does, once over the lobby and once in an online match, and the alert that says why is left by a tap and
/// then, on a player started afresh, by the keys, the back key among them. Each screen leaves a picture in the folder
/// that NECTRA_SCREENSHOTS names.
class SessionLostWalkTest : public ::testing::TestWithParam<Walk> {
protected:
    using Press = std::function<void(const std::string&)>;

    void SetUp() override {
        window.pictures = std::string("session-lost-") + GetParam().name;
        start();
        // The tutorial's offer comes a few seconds after the first start, and is declined for good.
        window.Click({"Never"});
        window.Await("Multiplayer");
    }

    /// Signed in by the launch's token, at the main menu.
    void start() {
        window.Start(GetParam().options, GetParam().language, GetParam().signedIn);
        window.player->ReadUntil("scene Menus");
        window.player->ReadUntil("signed in " + window.server.accounts.at("Ash"));
    }

    /// Each pass with its way of pressing; a lost session stays lost, so the second begins on a player started afresh.
    void eachPass(const std::function<void(const std::string&, const Press&)>& walk) {
        const Press byTaps = [&](const std::string& name) { window.Click({name}); };
        const Press byKeys = [&](const std::string& name) { window.PressByKeys(name); };
        walk("taps", byTaps);
        window.Quit();
        start();
        window.Await("Multiplayer");
        walk("keys", byKeys);
        window.Quit();
    }

    /// The lobby drops the session that the sign-in opened, without a word; a lobby screen's own connection stays.
    void cutTheSession() { window.server.Control("cut-sessions"); }

    EditionWindow window{GetParam().size};
};

TEST_P(SessionLostWalkTest, OverTheLobbyTheAlertSaysWhyAndOkOrTheBackKeyLeadsToTheMainMenu) {
    eachPass([&](const std::string& pass, const Press& press) {
        press("Multiplayer");
        press("Lobby");
        window.Await("CreateGame");
        cutTheSession();
        window.Await("Ok");
        window.Offer(pass + "-lobby-session-lost");
        // Alone on the screen, the alert keeps the bar's corners out of reach.
        EXPECT_FALSE(window.PointOf("NavOptions"));
        EXPECT_FALSE(window.PointOf("NavRules"));
        if (pass == "keys") {
            // The alert takes the keys at its one button, and the back key leads where that button does.
            EXPECT_EQ(window.Focused(), "Ok");
            window.display.PressKey("Escape");
        } else {
            press("Ok");
        }
        window.Await("Multiplayer");
        EXPECT_FALSE(window.PointOf("CreateGame"));
        window.Offer(pass + "-main-menu-after-the-alert");
    });
}

TEST_P(SessionLostWalkTest, OverTheLobbyASessionThatTheRememberedSignInBringsBackShowsNoAlert) {
    // The remembered credentials are a sign-in at the form's, which a launch's token leaves unset.
    window.Quit();
    window.Start(GetParam().options, GetParam().language, false);
    window.player->ReadUntil("scene Menus");
    window.Click({"SignIn", "Email"});
    window.display.TypeText(EditionAccountService::EmailOf("Ash"));
    window.Click({"Password"});
    window.display.TypeText(EditionAccountService::Password);
    window.Click({"SignIn"});
    window.Await("SignOut");
    window.Click({"Multiplayer", "Lobby"});
    window.Await("CreateGame");
    cutTheSession();
    // The silent sign-in opens the session again, which registers anew.
    window.server.ReadUntil("lobby heard RegisterLobbyUser");
    window.WaitUntilStill();
    window.Offer("lobby-session-back");
    EXPECT_FALSE(window.PointOf("Ok")) << boost::json::serialize(window.Screen());
    window.Click({"Back"});
    window.Await("SignOut");
    window.Quit();
}

TEST_P(SessionLostWalkTest, InAnOnlineMatchTheAlertSaysWhyAndOkLeadsToTheSignInForm) {
    eachPass([&](const std::string& pass, const Press& press) {
        // The match is reached by taps on either pass: the lobby's form is another walk's.
        window.Click({"Multiplayer", "Lobby"});
        window.Await("CreateGame");
        window.CreateGameAgainstTheComputer(pass + "-create", pass + "-waiting-room");
        window.Await("Menu");
        window.Offer(pass + "-match");
        cutTheSession();
        window.Await("Ok");
        window.Offer(pass + "-match-session-lost");
        press("Ok");
        // Back in the menus the sign-in form asks for the account again, on the way to the games in progress.
        window.player->ReadUntil("scene Menus");
        window.Await("ForgotPassword");
        window.Offer(pass + "-sign-in-after-the-alert");
    });
}

INSTANTIATE_TEST_SUITE_P(, SessionLostWalkTest,
                         ::testing::Values(Walk{"laptop", {1280, 720}, "", "LC_ALL=C.UTF-8", true},
                                           Walk{"phone_size_de", {2340, 1080}, "", "LC_ALL=de_DE.UTF-8", true}),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace kvr::testing
