#include <fmt/core.h>
#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <cstdlib>
#include <sstream>

#include "e2e/e2e_programs.h"
#include "engine/files/files.h"
#include "support/temporary_folder.h"

namespace kvr::testing {
namespace {

using namespace std::chrono_literals;
using namespace ::testing;

/// Plays the test edition's player program in a real window against the edition's server program, with real clicks,
/// from the main menu on. Each stage leaves a picture of the window in the folder that NECTRA_SCREENSHOTS names.
class EditionPlaythroughTest : public ::testing::Test {
protected:
    static constexpr engine::Vector2Int ScreenSize{1280, 720};

    void SetUp() override {
        WriteEditionPackage(package.Path(), server);
        player.emplace("edition_player",
                       fmt::format("--package . --data-dir data --size {}x{} --token '{}' --authority '{}' "
                                   "--screen-file '{}'",
                                   ScreenSize.x, ScreenSize.y, server.LaunchToken("Ash"), server.printed.at("root"),
                                   screenFile.string()),
                       package.Path().string(),
                       display.Environment() + " LC_ALL=C LANGUAGE=en SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy");
    }

    /// Once a move has ended, nothing on the screen changes and the player waits.
    void waitUntilStill() {
        int quietLooks = 0;
        std::string picture;
        ASSERT_TRUE(Eventually([&] {
            const std::string before = std::exchange(picture, display.Checksum());
            quietLooks = picture == before && player->Sleeps() ? quietLooks + 1 : 0;
            return quietLooks == 5;
        })) << player->Output();
    }

    /// What the player says lies on its screen now; empty before it says anything.
    boost::json::object screen() const {
        std::error_code error;
        if (!std::filesystem::exists(screenFile, error)) return {};
        boost::system::error_code wrong;
        boost::json::value read = boost::json::parse(engine::Files::ReadAll(screenFile), wrong);
        return !wrong && read.is_object() ? read.as_object() : boost::json::object{};
    }

    /// The middle of the usable control of that name, the one of that index among those of the name; none while there
    /// is no such control where a tap reaches it.
    std::optional<engine::Vector2> pointOf(const std::string& name, std::size_t index = 0) const {
        const boost::json::object now = screen();
        const boost::json::value* controls = now.if_contains("controls");
        const boost::json::value* points =
            controls && controls->is_object() ? controls->as_object().if_contains(name) : nullptr;
        if (!points || !points->is_array() || points->as_array().size() <= index) return std::nullopt;
        const boost::json::array& point = points->as_array()[index].as_array();
        return engine::Vector2(point[0].to_number<float>(), point[1].to_number<float>());
    }

    /// Waits until the screen is still with the control on it.
    engine::Vector2 await(const std::string& name, std::size_t index = 0) {
        std::optional<engine::Vector2> point;
        for (const auto deadline = std::chrono::steady_clock::now() + 60s; !point;) {
            waitUntilStill();
            point = pointOf(name, index);
            if (!point && std::chrono::steady_clock::now() > deadline) {
                offer("stuck-without-" + name);
                throw std::runtime_error("No " + name + " on the screen: " + boost::json::serialize(screen()));
            }
        }
        return *point;
    }

    /// Waits until the screen is still with a control whose name starts so on it, and answers that name.
    std::string awaitStartingWith(const std::string& start) {
        for (const auto deadline = std::chrono::steady_clock::now() + 60s;;) {
            waitUntilStill();
            const boost::json::object now = screen();
            if (const boost::json::value* controls = now.if_contains("controls"); controls && controls->is_object()) {
                for (const auto& [name, points] : controls->as_object()) {
                    if (std::string_view(name).starts_with(start)) return std::string(name);
                }
            }
            if (std::chrono::steady_clock::now() > deadline) {
                offer("stuck-without-" + start);
                throw std::runtime_error("Nothing named " + start +
                                         "... on the screen: " + boost::json::serialize(now));
            }
        }
    }

    /// Clicks each control in turn, each once the screen is still with it on it.
    void click(std::initializer_list<std::string> names) {
        for (const std::string& name : names) display.ClickAt(await(name));
    }

    /// Leaves a picture of the screen for a person to look at.
    void offer(const std::string& stage) const {
        const char* folder = std::getenv("NECTRA_SCREENSHOTS");
        if (!folder) return;
        engine::Files::CreateFolder(folder);
        engine::Files::WriteAtomically(std::filesystem::path(folder) / ("edition-" + stage + ".png"),
                                       display.Capture().EncodePng());
    }

    /// Ends the player with SIGTERM, which must end it well, and holds its log free of errors.
    void quit() {
        EXPECT_EQ(player->Stop(), 0) << player->output;
        std::istringstream lines(player->output);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_FALSE(line.starts_with("[Error]") || line.starts_with("[Exception]")) << line;
        }
        EXPECT_THAT(player->output, Not(HasSubstr("JoinGameError")));
    }

    EditionServerProgram server{"--account Ash"};
    const TemporaryFolder package;
    const std::filesystem::path screenFile = package.Path() / "screen.json";
    VirtualDisplay display{ScreenSize};
    std::optional<RunningProgram> player;
};

TEST_F(EditionPlaythroughTest, AGameAgainstTheComputerIsCreatedInTheLobbyAndDealt) {
    player->ReadUntil("scene Menus");
    player->ReadUntil("signed in " + server.accounts.at("Ash"));
    await("Multiplayer");
    offer("1-main-menu");

    // A new player is offered the tutorial first, and declines it for good.
    click({"Multiplayer", "Never", "Multiplayer", "Lobby"});
    // The stranger's open game is listed, with the way to join it.
    awaitStartingWith("Join-");
    offer("2-lobby");
    EXPECT_TRUE(pointOf("CreateGame"));

    click({"CreateGame", "Seat2Type"});
    display.ClickAt(await("Row", 1));
    offer("3-create");
    click({"Create"});
    // The room is full with the computer's seat, and the server starts the game at once.
    server.ReadUntil("lobby heard CreateLobbyGame");
    waitUntilStill();
    offer("4-waiting-room");
    player->ReadUntil("scene EditionPlaymat");
    waitUntilStill();
    offer("5-deal");
    quit();
}

TEST_F(EditionPlaythroughTest, TheMainMenuShowsInTheWindow) {
    player->ReadUntil("scene EditionMain");
    player->ReadUntil("scene Menus");
    waitUntilStill();
    offer("1-main-menu");
    const engine::Picture screen = display.Capture();
    ASSERT_EQ(screen.Size(), ScreenSize);
    // The menus draw on the whole window: no corner keeps the X server's black.
    for (const engine::Vector2Int& corner : {engine::Vector2Int{0, 0}, engine::Vector2Int{ScreenSize.x - 1, 0},
                                             engine::Vector2Int{0, ScreenSize.y - 1}, ScreenSize - 1}) {
        const engine::Color32 pixel = screen.At(corner.x, corner.y);
        EXPECT_GT(pixel.r + pixel.g + pixel.b, 0) << corner.x << ", " << corner.y;
    }
    quit();
}

}  // namespace
}  // namespace kvr::testing
