#include <fmt/core.h>
#include <gmock/gmock.h>

#include "e2e/account_walks.h"

namespace kvr::testing {
namespace {

using namespace std::chrono_literals;
using namespace ::testing;

/// One walk of the program, by taps or by keys alone.
struct Pass {
    Walk walk;
    bool byKeys;
};

void PrintTo(const Pass& pass, std::ostream* out) {
    *out << pass.walk.name << (pass.byKeys ? "_keys" : "_taps");
}

/// Walks the real program's menus in a real window, signed in against the test edition's server or not: every screen
/// of the main menu's ways in, by taps, and in a run of its own by keys alone. Each screen leaves a picture in the
/// folder that NECTRA_SCREENSHOTS names.
class MainMenuWalkTest : public ::testing::TestWithParam<Pass> {
protected:
    void SetUp() override { window.Start(walkOf().options, walkOf().language, walkOf().signedIn); }

    static const Walk& walkOf() { return GetParam().walk; }

    engine::Vector2 await(const std::string& name) { return window.Await(name); }

    /// Uses each control in turn, by a tap or, walking by keys, by arrows towards it and Return.
    void go(std::initializer_list<std::string> names) {
        for (const std::string& name : names) {
            const engine::Vector2 point = await(name);
            if (byKeys) {
                window.PressByKeys(name);
            } else {
                window.display.TapAt(point);
            }
        }
    }

    /// Goes back until the main menu shows.
    void backHome() {
        for (int steps = 0; steps < 4; ++steps) {
            window.WaitUntilStill();
            if (window.PointOf("RuleBooks")) return;
            go({"Back"});
        }
        await("RuleBooks");
    }

    /// Waits for the control that shows the screen is there, and keeps its picture.
    void see(const std::string& stage, const std::string& control) {
        await(control);
        offer(stage);
    }

    void offer(const std::string& stage) {
        window.pictures = fmt::format("main-walk-{}-{}", walkOf().name, byKeys ? "keys" : "taps");
        window.Offer(stage);
    }

    /// The live lobby, its create forms and its queue, from the multiplayer menu; it ends in the main menu.
    void walkTheLobby() {
        go({"Lobby"});
        see("06-lobby", "CreateGame");
        go({"CreateGame"});
        // A new form offers each count but the one it starts with.
        see("07-create-game", "Two");
        go({"Two"});
        see("08-create-game-two-players", "Create");
        go({"Back", "SeatBySeat"});
        see("09-seat-by-seat", "Seat2Type");
        go({"Back", "JoinQueue"});
        // The test edition's server has no matchmaking service: once it refuses, the player hears so, and the lobby
        // offers the queue again.
        ASSERT_TRUE(Eventually([&] { return window.player->Count("did not take the player") > 0; }, 30s));
        see("10-queue-refused", "Confirm");
        go({"Confirm"});
        await("JoinQueue");
        // The lobby's own way back leads home.
        go({"Back"});
        see("11-main-again", "Multiplayer");
    }

    /// The screens of the main menu's ways in, from the main menu back to it.
    void walk() {
        see("01-main", "Multiplayer");
        if (std::string_view(walkOf().options).find("--dpi 400") != std::string_view::npos) {
            // On a phone the panel spans most of the width, between the bar's corners, with its notice button 100
            // units in from its left edge, and its two columns of buttons lie nearly a third of the width apart.
            const float width = static_cast<float>(walkOf().size.x);
            EXPECT_GT((width - 2 * (await("Notice").x - 100)) / width, 0.7F);
            EXPECT_GT(await("Solo").x - await("Multiplayer").x, 0.3F * width);
        }
        go({"Multiplayer"});
        see("02-multiplayer", "PassAndPlaySeats");
        // The platform's landing and its companions lie beyond the multiplayer menu, and lead back home.
        go({"PlayDen"});
        see("02-playden-landing", "Companions");
        go({"Companions"});
        see("02-playden-companions", "OpenNectra");
        go({"Back"});
        await("Companions");
        if (walkOf().signedIn) {
            // Signed in, the platform's own lobby lists the open games, and creates one with its own form.
            WalkThePlatformLobby(
                window, [&](const std::string& name) { go({name}); },
                [&](const std::string& stage, const std::string& control) { see(stage, control); });
        }
        go({"Back", "Multiplayer"});
        await("PassAndPlaySeats");
        go({"PassAndPlay"});
        see("03-pass-and-play", "Name1");
        go({"Play"});
        see("04-not-in-this-edition", "Confirm");
        go({"Confirm", "Back", "PassAndPlaySeats"});
        see("05-seats-and-computers", "Seat1Type");
        go({"Play", "Confirm", "Back"});
        walkOf().signedIn ? walkTheLobby() : go({"Back"});
        go({"Solo"});
        see("12-solo", "Play");
        go({"Play", "Confirm", "Campaign"});
        see("13-campaign", "Back");
        go({"Back", "Back", "Rankings"});
        see("14-rankings", "Challenges");
        go({"Challenges"});
        see("15-challenges", "Done");
        go({"Done", "Leaderboards"});
        if (walkOf().signedIn) {
            // The publisher's scoreboards are not among the test server's services.
            see("16-leaderboards-unreachable", "Confirm");
            // Alone on the screen, the message keeps the bar's corners out of reach.
            EXPECT_FALSE(window.PointOf("NavOptions"));
            go({"Confirm"});
        } else {
            see("16-leaderboards-sign-in-first", "Email");
            backHome();
        }
        go({"RuleBooks"});
        see("17-rule-books", "BaseGame");
        go({"BaseGame"});
        see("18-rules", "Close");
        go({"Close", "Back", "Catalog"});
        // With no catalog to be had, the catalog opens empty, its way back the only thing on it.
        see("19-more-games-unreachable", "Back");
        go({"Back", "Options"});
        see("20-options", "Sound");
        if (walkOf().signedIn) {
            // Signed in by the launch's token, the options offer a way out rather than in.
            EXPECT_TRUE(window.PointOf("SignOut"));
            EXPECT_FALSE(window.PointOf("SignIn"));
            // A desktop's display options, alone on the screen, show the window as it is.
            go({"Video"});
            see("20-display", "Windowed");
            go({"Back"});
            await("Sound");
        } else {
            // A phone has no window to set and no way to quit.
            EXPECT_FALSE(window.PointOf("Video"));
            EXPECT_FALSE(window.PointOf("Quit"));
        }
        go({"Back"});
        if (byKeys) {
            // Up from the menu's top row, into the bar over it.
            window.FocusByKeys("NavOptions");
            offer("21-bar");
        }
        go({"NavOptions"});
        see("21-quick-options", "Feedback");
        go({"Sound"});
        see("22-sound", "Back");
        go({"Back", "Back"});
        see("23-main-again", "Rankings");
    }

    EditionWindow window{walkOf().size};
    bool byKeys = false;
};

TEST_P(MainMenuWalkTest, EveryScreenOfTheMainMenusWaysInIsReachedAndLeftAgain) {
    window.player->ReadUntil("scene Menus");
    if (walkOf().signedIn) window.player->ReadUntil("signed in " + window.server.accounts.at("Ash"));
    // A new player is offered the tutorial a few seconds after the start, once; this edition has none to give. A
    // desktop answers it by keys, a phone by a tap.
    byKeys = walkOf().signedIn;
    see("00-tutorial", "Yes");
    // The first key makes the keys current on the question's first answer, so that Return then takes the tutorial and
    // never "Never". Nothing lies right of it.
    if (byKeys) {
        EXPECT_EQ(window.Focused(), "") << "no focus before a key";
        window.display.PressKey("Right");
        window.WaitUntilStill();
        EXPECT_EQ(window.Focused(), "Yes");
    }
    go({"Yes"});
    see("00-tutorial-not-in-this-edition", "Confirm");
    go({"Confirm"});
    // Then by taps, or by keys alone as with a keyboard or a pad.
    byKeys = GetParam().byKeys;
    walk();
    window.Quit({"[Exception]"});
}

/// Each walk by taps and by keys.
std::vector<Pass> Passes() {
    std::vector<Pass> passes;
    // A phone takes no launch token: signed in, a phone's size is a desktop window's.
    for (const Walk& walk :
         {Walk{"laptop_en", {1280, 720}, "", "LC_ALL=C LANGUAGE=en", true},
          Walk{"phone_de", {2340, 1080}, "--platform android --dpi 400", "LC_ALL=de_DE.UTF-8", false},
          Walk{"phone_size_de", {2340, 1080}, "", "LC_ALL=de_DE.UTF-8", true}}) {
        for (const bool byKeys : {false, true}) passes.push_back({walk, byKeys});
    }
    // French, whose captions run longest, by taps at each size: the keys walk the account menus in French
    // (phone_sign_in_walk_test.cpp).
    passes.push_back(
        {Walk{"phone_fr", {2340, 1080}, "--platform android --dpi 400", "LC_ALL=fr_FR.UTF-8", false}, false});
    passes.push_back({Walk{"laptop_fr", {1280, 720}, "", "LC_ALL=fr_FR.UTF-8", true}, false});
    return passes;
}

INSTANTIATE_TEST_SUITE_P(, MainMenuWalkTest, ::testing::ValuesIn(Passes()), [](const auto& each) {
    return fmt::format("{}_{}", each.param.walk.name, each.param.byKeys ? "keys" : "taps");
});

}  // namespace
}  // namespace kvr::testing
