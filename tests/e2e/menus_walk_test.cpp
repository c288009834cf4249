#include <fmt/core.h>
#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "e2e/e2e_programs.h"
#include "engine/files/files.h"
#include "support/engine/http_server.h"
#include "support/menus/menus_test.h"
#include "support/temporary_folder.h"

namespace kvr::testing {
namespace {

using namespace std::chrono_literals;

/// A window that the menus are walked in.
struct Walk {
    const char* name;
    engine::Vector2Int size;
    /// The app's own options beyond the size.
    const char* options;
    /// The system's language.
    const char* language;
    bool signedIn;
};

void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.name;
}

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
        WriteEditionPackage(package.Path(), server);
        const std::filesystem::path config = package.Path() / "assets/game.cfg";
        std::string text = engine::Files::ReadAll(config);
        for (const auto& [key, value] : {std::pair{"OstrelBytesURL", news.Url("/prod/game/v1/")},
                                         std::pair{"OstrelBytesImageURL", news.Url("/img/{0}")}}) {
            const std::size_t line = text.find(std::string("\n") + key + " = ");
            ASSERT_NE(line, std::string::npos) << key;
            text.replace(line + 1, text.find('\n', line + 1) - line - 1, std::string(key) + " = " + value);
        }
        engine::Files::WriteAtomically(config, text);

        const Walk& walk = GetParam();
        const std::string token =
            walk.signedIn ? fmt::format("--token '{}'", server.LaunchToken("Ash")) : std::string();
        player.emplace(
            "edition_player",
            fmt::format("--package . --data-dir data --size {}x{} {} {} --authority '{}' --screen-file '{}'",
                        walk.size.x, walk.size.y, walk.options, token, server.printed.at("root"), screenFile.string()),
            package.Path().string(),
            display.Environment() + " LC_ALL=" + walk.language + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " +
                ReportRest);
        display.beforeInput = [this] { restsBeforeInput = RestsIn(player->Output()); };
    }

    void waitUntilStill() {
        ASSERT_TRUE(SettlesAfter(
            restsBeforeInput, [&] { return player->Output(); }, [&] { return display.Checksum(); }))
            << player->Output();
    }

    boost::json::object screen() const {
        std::error_code missing;
        if (!std::filesystem::exists(screenFile, missing)) return {};
        boost::system::error_code wrong;
        const boost::json::value read = boost::json::parse(engine::Files::ReadAll(screenFile), wrong);
        return !wrong && read.is_object() ? read.as_object() : boost::json::object{};
    }

    std::optional<engine::Vector2> pointOf(const std::string& name) const {
        const boost::json::object now = screen();
        const boost::json::value* controls = now.if_contains("controls");
        const boost::json::value* points =
            controls && controls->is_object() ? controls->as_object().if_contains(name) : nullptr;
        if (!points || !points->is_array() || points->as_array().empty()) return std::nullopt;
        const boost::json::array& point = points->as_array()[0].as_array();
        return engine::Vector2(point[0].to_number<float>(), point[1].to_number<float>());
    }

    std::string focused() const {
        const boost::json::object now = screen();
        const boost::json::value* name = now.if_contains("focused");
        return name && name->is_string() ? std::string(name->as_string()) : "";
    }

    /// Waits until the screen is still with the control on it.
    engine::Vector2 await(const std::string& name) {
        for (const auto deadline = std::chrono::steady_clock::now() + 60s;;) {
            waitUntilStill();
            if (const auto point = pointOf(name)) return *point;
            if (std::chrono::steady_clock::now() > deadline) {
                look("stuck-without-" + name);
                throw std::runtime_error("No " + name + " on the screen: " + boost::json::serialize(screen()));
            }
        }
    }

    void tap(std::initializer_list<std::string> names) {
        for (const std::string& name : names) display.ClickAt(await(name));
    }

    /// Moves the keys' focus onto the control as a person at a keyboard would, waiting for it to come first, and
    /// presses Return on it: up or down towards its row, across once on it or when that moves nothing, and Tab when
    /// neither moves, as in a form whose text field keeps the arrows.
    void key(const std::string& name) {
        await(name);
        std::string last;
        for (int presses = 0, stuck = 0; presses < 24; ++presses) {
            waitUntilStill();
            const std::string now = focused();
            if (now == name) break;
            stuck = presses > 0 && now == last ? stuck + 1 : 0;
            last = now;
            const std::optional<engine::Vector2> from = pointOf(now), to = pointOf(name);
            ASSERT_TRUE(to) << name;
            if (!from) {
                display.PressKey("Down");
                continue;
            }
            const engine::Vector2 way = *to - *from;
            const bool across = std::abs(way.y) < 30;
            const char* vertical = way.y > 0 ? "Up" : "Down";
            const char* horizontal = way.x > 0 ? "Right" : "Left";
            display.PressKey(stuck >= 2 ? "Tab" : (across != (stuck == 1)) ? horizontal : vertical);
        }
        waitUntilStill();
        ASSERT_EQ(focused(), name) << boost::json::serialize(screen());
        display.PressKey("Return");
    }

    /// The back key, which each of these screens takes as its Back button.
    void back() {
        display.PressKey("Escape");
        waitUntilStill();
    }

    void look(const std::string& screenName) {
        // Says on which screen the app first complained, if it did.
        if (const int complaints = player->Count("[Exception]") + player->Count("[Error]"); complaints > complained) {
            complained = complaints;
            ADD_FAILURE() << "The app complained by " << screenName;
        }
        const char* folder = std::getenv("NECTRA_SCREENSHOTS");
        if (!folder) return;
        engine::Files::CreateFolder(folder);
        engine::Files::WriteAtomically(
            std::filesystem::path(folder) / fmt::format("walk-{}-{}.png", GetParam().name, screenName),
            display.Capture().EncodePng());
    }

    /// Ends the player with SIGTERM and holds its log free of errors.
    void quit() {
        EXPECT_EQ(player->Stop(), 0) << player->output;
        std::istringstream lines(player->output);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_FALSE(line.starts_with("[Error]") || line.starts_with("[Exception]")) << line;
        }
        EXPECT_THAT(player->output, ::testing::Not(::testing::HasSubstr("MissingReference")));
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

    /// The screens that a player reaches signed in or not: the news, the feedback and the licence.
    void walkCommon(const std::function<void(const std::string&)>& press, const std::string& pass) {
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

    /// The signed-in walk: the friend list and adding a friend, play with friends, the lobby, and signing out's
    /// question.
    void walkSignedIn(const std::function<void(const std::string&)>& press, const std::string& pass) {
        // The friends button of the bar lies outside the menus that the keys move through, so only a tap reaches it.
        if (pass == "taps") {
            press("NavFriends");
            await("AddFriend");
            look(pass + "-friends");
            press("AddFriend");
            await("FriendName");
            look(pass + "-add-friend");
            back();
            back();
        }
        press("Multiplayer");
        press("FriendGame");
        await("Slot1");
        look(pass + "-play-with-friends");
        back();
        press("Lobby");
        await("CreateGame");
        look(pass + "-lobby");
        // The lobby's Back leads to the main menu.
        press("Back");
        walkCommon(press, pass);
        press("SignOut");
        await("Stay");
        look(pass + "-sign-out");
        press("Stay");
    }

    EditionServerProgram server{"--account Ash"};
    HttpServer news{newsAnswer};
    const TemporaryFolder package;
    const std::filesystem::path screenFile = package.Path() / "screen.json";
    VirtualDisplay display{GetParam().size};
    std::optional<RunningProgram> player;
    int restsBeforeInput = 0;
    int complained = 0;
};

TEST_P(MenusWalkTest, EveryAccountScreenAndTheNewsAreReachedByTapsAndByKeys) {
    player->ReadUntil("scene Menus");
    if (GetParam().signedIn) player->ReadUntil("signed in " + server.accounts.at("Ash"));
    // The tutorial's offer comes a few seconds after the start, and is declined for good.
    tap({"Never"});
    await("Multiplayer");
    look("main");

    const auto byTaps = [&](const std::string& name) { tap({name}); };
    const auto byKeys = [&](const std::string& name) { key(name); };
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
    ::testing::Values(Walk{"laptop_signed_out", {1280, 720}, "", "C.UTF-8", false},
                      Walk{"phone_de_signed_out", {2340, 1080}, "--platform android", "de_DE.UTF-8", false},
                      Walk{"laptop_de_signed_in", {1280, 720}, "", "de_DE.UTF-8", true}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace kvr::testing
