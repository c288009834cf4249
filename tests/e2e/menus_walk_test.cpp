#include <gmock/gmock.h>

#include "e2e/edition_window.h"
#include "engine/files/files.h"
#include "support/engine/http_server.h"
#include "support/menus/menus_test.h"

namespace kvr::testing {
namespace {

/// The news that the walk's loopback tile service gives: a notice and two news tiles with their pictures.
HttpAnswer newsAnswer(const ReceivedRequest& request) {
    if (request.target.starts_with("/prod/")) {
        return {.body = MenusTest::Answer({MenusTest::AlertTile("a1", "spring"), MenusTest::NewsTile("n1"),
                                           MenusTest::NewsTile("n2", "large")})};
    }
    return {.body = MenusTest::SmallPng()};
}

/// Walks the account menus and the news of the test edition's app in a real window, from the main menu on: each
/// screen by taps, and then again by keys alone. Each screen leaves a picture in the folder that NECTRA_SCREENSHOTS
/// names.
class MenusWalkTest : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override {
        const std::filesystem::path config = window.package.Path() / "assets/game.cfg";
        std::string text = engine::Files::ReadAll(config);
        for (const auto& [key, value] : {std::pair{"OstrelBytesURL", news.Url("/prod/game/v1/")},
                                         std::pair{"OstrelBytesImageURL", news.Url("/img/{0}")}}) {
            const std::size_t line = text.find(std::string("\n") + key + " = ");
            ASSERT_NE(line, std::string::npos) << key;
            text.replace(line + 1, text.find('\n', line + 1) - line - 1, std::string(key) + " = " + value);
        }
        engine::Files::WriteAtomically(config, text);
        window.pictures = std::string("walk-") + GetParam().name;
        window.Start(GetParam().options, GetParam().language, GetParam().signedIn);
    }

    engine::Vector2 await(const std::string& name) { return window.Await(name); }

    void tap(std::initializer_list<std::string> names) { window.Click(names); }

    /// The back key, which each of these screens takes as its Back button.
    void back() {
        window.display.PressKey("Escape");
        window.WaitUntilStill();
    }

    void look(const std::string& screenName) {
        // Says on which screen the app first complained, if it did.
        if (const int complaints = window.player->Count("[Exception]") + window.player->Count("[Error]");
            complaints > complained) {
            complained = complaints;
            ADD_FAILURE() << "The app complained by " << screenName;
        }
        window.Offer(screenName);
    }

    /// Ends the player and holds its log free of errors.
    void quit() {
        window.Quit();
        EXPECT_THAT(window.player->output, ::testing::Not(::testing::HasSubstr("MissingReference")));
    }

    /// The signed-out walk: the sign-in form, its forgotten password and new account, the news with a page and the
    /// notice, the feedback and the licence.
    void walkSignedOut(const std::function<void(const std::string&)>& press, const std::string& pass) {
        press("SignIn");
        await("ForgotPassword");
        look(pass + "-sign-in");
        press("ForgotPassword");
        await("ResetEmail");
        look(pass + "-reset-password");
        back();
        press("NewAccount");
        await("RetypePassword");
        look(pass + "-new-account");
        back();
        walkCommon(press, pass);
    }

    /// The screens that a player reaches signed in or not: the rules, the news, the feedback and the licence.
    void walkCommon(const std::function<void(const std::string&)>& press, const std::string& pass) {
        // The rules from the bar's corner, which the keys enter from the menu's top row.
        press("NavRules");
        await("Close");
        look(pass + "-rules-from-the-bar");
        press("Close");
        press("News");
        await("Tile");
        look(pass + "-news");
        press("Tile");
        await("ClosePage");
        look(pass + "-news-page");
        press("ClosePage");
        press("Notice");
        await("Ok");
        look(pass + "-notice");
        press("Ok");
        press("Close");
        press("Feedback");
        await("Cancel");
        look(pass + "-feedback");
        back();
        press("Options");
        press("Licence");
        const engine::Vector2 close = await("Close");
        look(pass + "-licence");
        // Alone, the licence's Back button stands in the middle.
        EXPECT_NEAR(close.x, GetParam().size.x / 2.0F, 2);
        back();
        back();
    }

    /// The signed-in walk: the friend list, inviting a friend to the game and adding a friend, play with friends, the
    /// lobby, and signing out's question.
    void walkSignedIn(const std::function<void(const std::string&)>& press, const std::string& pass) {
        press("NavFriends");
        await("AddFriend");
        // The server's one friend has not played the game yet: their row offers to invite them to it, and asks first.
        await("InviteToPlay");
        look(pass + "-friends");
        press("InviteToPlay");
        await("SendInvite");
        look(pass + "-invite-to-game");
        press("NotNow");
        await("AddFriend");
        press("AddFriend");
        await("FriendName");
        look(pass + "-add-friend");
        back();
        back();
        press("Multiplayer");
        press("FriendGame");
        await("Slot1");
        look(pass + "-play-with-friends");
        back();
        press("Lobby");
        await("CreateGame");
        look(pass + "-lobby");
        // The lobby's chat, on the lobby session, and its casual queue, on the game service, over the lobby.
        press("ChatToggle");
        await("ChatInput");
        look(pass + "-lobby-chat");
        press("ChatToggle");
        press("CasualQueue");
        await("JoinCasual");
        look(pass + "-casual-queue");
        press("Back");
        await("CreateGame");
        // The lobby's Back leads to the main menu.
        press("Back");
        walkCommon(press, pass);
        press("SignOut");
        await("Stay");
        look(pass + "-sign-out");
        if (pass == "keys") {
            // Above a question the bar is as dead to the keys as to a tap.
            for (const char* key : {"Up", "Up", "Right"}) window.display.PressKey(key);
            window.WaitUntilStill();
            EXPECT_THAT(window.Focused(), ::testing::Not(::testing::StartsWith("Nav")));
        }
        press("Stay");
    }

    HttpServer news{newsAnswer};
    EditionWindow window{GetParam().size};
    int complained = 0;
};

TEST_P(MenusWalkTest, EveryAccountScreenAndTheNewsAreReachedByTapsAndByKeys) {
    window.player->ReadUntil("scene Menus");
    if (GetParam().signedIn) window.player->ReadUntil("signed in " + window.server.accounts.at("Ash"));
    // The tutorial's offer comes a few seconds after the start, and is declined for good.
    tap({"Never"});
    await("Multiplayer");
    look("main");

    const auto byTaps = [&](const std::string& name) { tap({name}); };
    const auto byKeys = [&](const std::string& name) { window.PressByKeys(name); };
    if (GetParam().signedIn) {
        walkSignedIn(byTaps, "taps");
        walkSignedIn(byKeys, "keys");
    } else {
        walkSignedOut(byTaps, "taps");
        walkSignedOut(byKeys, "keys");
    }
    await("Multiplayer");
    quit();
}

// A phone takes no launch token, so the signed-in walk is a desktop's.
INSTANTIATE_TEST_SUITE_P(
    , MenusWalkTest,
    ::testing::Values(Walk{"laptop_signed_out", {1280, 720}, "", "LC_ALL=C.UTF-8", false},
                      Walk{"phone_de_signed_out", {2340, 1080}, "--platform android", "LC_ALL=de_DE.UTF-8", false},
                      Walk{"laptop_de_signed_in", {1280, 720}, "", "LC_ALL=de_DE.UTF-8", true}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace kvr::testing
