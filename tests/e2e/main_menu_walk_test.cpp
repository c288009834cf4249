#include <fmt/core.h>
#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "e2e/e2e_programs.h"
#include "engine/files/files.h"
#include "support/temporary_folder.h"

namespace kvr::testing {
namespace {

using namespace std::chrono_literals;
using namespace ::testing;

/// The window that a walk runs in, and the language it speaks.
struct Walk {
    const char* name;
    engine::Vector2Int size;
    const char* options;
    /// The environment that chooses it.
    const char* language;
    /// Walked again by keys alone, after the taps.
    bool byKeys;
    /// By the launch's token, as on a desktop; a phone's launch hands over none.
    bool signedIn;
};

void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.name;
}

/// Walks the real program's menus in a real window, signed in against the test edition's server: every screen of
/// the main menu's ways in, by taps and, on the desktop, again by keys alone. Each screen leaves a picture in the
/// folder that NECTRA_SCREENSHOTS names.
class MainMenuWalkTest : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override {
        WriteEditionPackage(package.Path(), server);
        player.emplace("edition_player",
                       fmt::format("--package . --data-dir data --size {}x{} {} --token '{}' --authority '{}' "
                                   "--screen-file '{}'",
                                   GetParam().size.x, GetParam().size.y, GetParam().options, server.LaunchToken("Ash"),
                                   server.printed.at("root"), screenFile.string()),
                       package.Path().string(),
                       display.Environment() + " " + GetParam().language +
                           " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " + ReportRest);
        display.beforeInput = [this] { restsBeforeInput = RestsIn(player->Output()); };
    }

    void waitUntilStill() {
        ASSERT_TRUE(SettlesAfter(
            restsBeforeInput, [&] { return player->Output(); }, [&] { return display.Checksum(); }))
            << player->Output();
    }

    boost::json::object screen() const {
        std::error_code error;
        if (!std::filesystem::exists(screenFile, error)) return {};
        boost::system::error_code wrong;
        boost::json::value read = boost::json::parse(engine::Files::ReadAll(screenFile), wrong);
        return !wrong && read.is_object() ? read.as_object() : boost::json::object{};
    }

    static std::optional<engine::Vector2> pointIn(const boost::json::object& now, const std::string& name) {
        const boost::json::value* controls = now.if_contains("controls");
        const boost::json::value* points =
            controls && controls->is_object() ? controls->as_object().if_contains(name) : nullptr;
        if (!points || !points->is_array() || points->as_array().empty()) return std::nullopt;
        const boost::json::array& point = points->as_array()[0].as_array();
        return engine::Vector2(point[0].to_number<float>(), point[1].to_number<float>());
    }

    static std::string selectedIn(const boost::json::object& now) {
        const boost::json::value* selected = now.if_contains("focused");
        return selected && selected->is_string() ? std::string(selected->as_string()) : "";
    }

    /// Waits until the screen is still with the control on it.
    engine::Vector2 await(const std::string& name) {
        for (const auto deadline = std::chrono::steady_clock::now() + 60s;;) {
            waitUntilStill();
            if (const auto point = pointIn(screen(), name)) return *point;
            if (std::chrono::steady_clock::now() > deadline) {
                offer("stuck-without-" + name);
                throw std::runtime_error("No " + name + " on the screen: " + boost::json::serialize(screen()));
            }
        }
    }

    /// Uses each control in turn, by a tap or, walking by keys, by arrows towards it and Return.
    void go(std::initializer_list<std::string> names) {
        for (const std::string& name : names) {
            const engine::Vector2 point = await(name);
            if (byKeys) {
                pressByKeys(name);
            } else {
                display.TapAt(point);
            }
        }
    }

    /// Moves the selection as a person at a keyboard would, up or down towards the control's row first and across
    /// when that moves nothing.
    void pressByKeys(const std::string& name) {
        for (int presses = 0; presses < 16; ++presses) {
            const boost::json::object now = screen();
            const std::string selected = selectedIn(now);
            if (selected == name) {
                display.PressKey("Return");
                return;
            }
            const std::optional<engine::Vector2> from = pointIn(now, selected), to = pointIn(now, name);
            ASSERT_TRUE(to) << name;
            std::string key = "Down";
            if (from) {
                const engine::Vector2 way = *to - *from;
                // Rows first, as menus are laid out, unless the control is on the same row.
                const bool across = std::abs(way.y) < 30;
                const bool stuck = presses > 0 && selected == lastSelected;
                key = (across != stuck) ? (way.x > 0 ? "Right" : "Left") : (way.y > 0 ? "Up" : "Down");
            }
            lastSelected = selected;
            display.PressKey(key);
            waitUntilStill();
        }
        offer("keys-never-reached-" + name);
        FAIL() << "The keys never reached " << name << ": " << boost::json::serialize(screen());
    }

    /// Goes back until the main menu shows.
    void backHome() {
        for (int steps = 0; steps < 4; ++steps) {
            waitUntilStill();
            if (pointIn(screen(), "RuleBooks")) return;
            go({"Back"});
        }
        await("RuleBooks");
    }

    /// Waits for the control that shows the screen is there, and keeps its picture.
    void see(const std::string& stage, const std::string& control) {
        await(control);
        offer(stage);
    }

    void offer(const std::string& stage) const {
        const char* folder = std::getenv("NECTRA_SCREENSHOTS");
        if (!folder) return;
        engine::Files::CreateFolder(folder);
        engine::Files::WriteAtomically(
            std::filesystem::path(folder) /
                fmt::format("main-walk-{}-{}-{}.png", GetParam().name, byKeys ? "keys" : "taps", stage),
            display.Capture().EncodePng());
    }

    /// The live lobby, its create forms and its queue, from the multiplayer menu; it ends in the multiplayer menu.
    void walkTheLobby() {
        go({"Lobby"});
        see("06-lobby", "CreateGame");
        go({"CreateGame"});
        see("07-create-game", "Two");
        go({"Two"});
        see("08-create-game-two-players", "Create");
        go({"Back", "SeatBySeat"});
        see("09-seat-by-seat", "Seat2Type");
        go({"Back"});
        // Without a matchmaking service the player may still be in the queue from the walk before.
        await("CreateGame");
        if (pointIn(screen(), "JoinQueue")) go({"JoinQueue"});
        see("10-queued", "LeaveQueue");
        go({"LeaveQueue"});
        see("11-multiplayer-again", "Lobby");
    }

    /// A way through each of the main menu's entries and back, by keys alone.
    void walkByKeys() {
        byKeys = true;
        see("01-main", "Multiplayer");
        go({"Multiplayer", "PassAndPlaySeats"});
        see("02-seats-and-computers", "Seat1Type");
        go({"Back", "Lobby"});
        see("03-lobby", "CreateGame");
        go({"CreateGame"});
        see("04-create-game", "Three");
        // The lobby's own way back leads home.
        go({"Back", "Back", "Solo", "Campaign"});
        see("05-campaign", "Back");
        go({"Back", "Back", "Rankings", "Challenges", "Done"});
        see("06-rankings", "Leaderboards");
        go({"Back", "RuleBooks", "Expansion"});
        see("07-rules", "Close");
        go({"Close", "Back", "Options"});
        see("08-options", "Sound");
        go({"Back"});
        see("09-main-again", "Rankings");
    }

    /// The screens of the main menu's ways in, from the main menu back to it.
    void walk() {
        see("01-main", "Multiplayer");
        go({"Multiplayer"});
        see("02-multiplayer", "PassAndPlaySeats");
        go({"PassAndPlay"});
        see("03-pass-and-play", "Name1");
        go({"Play"});
        see("04-not-in-this-edition", "Confirm");
        go({"Confirm", "Back", "PassAndPlaySeats"});
        see("05-seats-and-computers", "Seat1Type");
        go({"Play", "Confirm", "Back"});
        if (GetParam().signedIn) walkTheLobby();
        go({"Back", "Solo"});
        see("12-solo", "Play");
        go({"Play", "Confirm", "Campaign"});
        see("13-campaign", "Back");
        go({"Back", "Back", "Rankings"});
        see("14-rankings", "Challenges");
        go({"Challenges"});
        see("15-challenges", "Done");
        go({"Done", "Leaderboards"});
        if (GetParam().signedIn) {
            // The publisher's scoreboards are not among the test server's services.
            see("16-leaderboards-unreachable", "Confirm");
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
        see("19-more-games-unreachable", "Confirm");
        go({"Confirm", "Options"});
        see("20-options", "Sound");
        go({"Back", "NavOptions"});
        see("21-quick-options", "Feedback");
        go({"Sound"});
        see("22-sound", "Back");
        go({"Back", "Back"});
        see("23-main-again", "Rankings");
    }

    EditionServerProgram server{"--account Ash"};
    const TemporaryFolder package;
    const std::filesystem::path screenFile = package.Path() / "screen.json";
    VirtualDisplay display{GetParam().size};
    std::optional<RunningProgram> player;
    int restsBeforeInput = 0;
    bool byKeys = false;
    std::string lastSelected;
};

TEST_P(MainMenuWalkTest, EveryScreenOfTheMainMenusWaysInIsReachedAndLeftAgain) {
    player->ReadUntil("scene Menus");
    if (GetParam().signedIn) player->ReadUntil("signed in " + server.accounts.at("Ash"));
    // A new player is offered the tutorial a few seconds after the start; this edition has none to give.
    see("00-tutorial", "Yes");
    go({"Yes"});
    see("00-tutorial-not-in-this-edition", "Confirm");
    go({"Confirm"});
    walk();
    if (GetParam().byKeys) walkByKeys();
    EXPECT_EQ(player->Stop(), 0) << player->output;
    std::istringstream lines(player->output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(line.starts_with("[Exception]")) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , MainMenuWalkTest,
    ::testing::Values(Walk{"laptop_en", {1280, 720}, "", "LC_ALL=C LANGUAGE=en", true, true},
                      Walk{"phone_de", {2340, 1080}, "--platform android", "LC_ALL=de_DE.UTF-8", false, false}),
    [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace kvr::testing
