#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cstdlib>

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
                       fmt::format("--package . --data-dir data --size {}x{} --token '{}' --authority '{}'",
                                   ScreenSize.x, ScreenSize.y, server.tokens.at("Ash"), server.printed.at("root")),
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
    VirtualDisplay display{ScreenSize};
    std::optional<RunningProgram> player;
};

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
