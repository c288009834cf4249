#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "e2e/e2e_programs.h"
#include "engine/files/files.h"
#include "engine/types/field_data.h"
#include "support/companion/companion_test.h"
#include "support/source_folder.h"

namespace kvr::testing {
namespace {

using namespace std::chrono_literals;
using namespace ::testing;
using companion::NectraModel;

/// A program that runs beside the test, and never longer.
class Process {
public:
    explicit Process(const std::string& command) {
        const std::string line = "exec " + command;
        id = fork();
        if (id == 0) _exit(execl("/bin/sh", "sh", "-c", line.c_str(), nullptr));
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { End(SIGTERM); }

    /// The exit status, or -1 when the signal ended it.
    int End(int signal) {
        int status = 0;
        if (id <= 0 || kill(id, signal) != 0) return -1;
        waitpid(std::exchange(id, 0), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t id = 0;
};

/// Plays the real program in a real window, with real clicks. A twin of it, in this process, is played alongside to
/// tell where the controls lie; what the program did is read from its screen and its saved game.
class PlaythroughTest : public CompanionTest {
protected:
    void SetUp() override {
        const auto number = folder.Write("display", "");
        server.emplace(
            fmt::format("Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp >'{}' 2>/dev/null", number.string()));
        ASSERT_TRUE(Eventually([&] { return engine::Files::ReadAll(number).ends_with('\n'); }));
        display = "env DISPLAY=:" + std::to_string(std::stoi(engine::Files::ReadAll(number)));
    }

    void start() {
        // The log goes on from the last launch, whose app was last at rest.
        restsBeforeInput = RestsIn(engine::Files::ReadAll(log));
        const auto program = std::filesystem::read_symlink("/proc/self/exe").replace_filename("nectra");
        app.emplace(fmt::format(
            "{} LC_ALL=C LANGUAGE=en SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy {} '{}' --package '{}' --data-dir '{}' "
            "--size 1280x720 >>'{}' 2>&1",
            display, ReportRest, program.string(), SourceFolder().string(), (folder.Path() / "real").string(),
            log.string()));
        // The landing is the first to look for the offer.
        ++launches;
        ASSERT_TRUE(Eventually([&] { return countInLog("Unable to load Popup.") == launches; }))
            << engine::Files::ReadAll(log);
        Relaunch();
        waitUntilStill();
    }

    /// Once a move has ended, the app is at rest, after the last click too, and nothing on the screen changes.
    void waitUntilStill() {
        ASSERT_TRUE(SettlesAfter(
            restsBeforeInput, [&] { return engine::Files::ReadAll(log); },
            [&] { return OutputOf(display + " xwd -root -silent | cksum"); }))
            << engine::Files::ReadAll(log);
    }

    void click(Names names) {
        for (const std::string_view name : names) {
            // What the twin has to wait for, such as the playmat's buttons, the program shows after as long a wait;
            // a still screen says nothing of a wait that is still running, so the clock says it.
            float waited = 0;
            for (; !PointOf(name).has_value(); waited += FrameSeconds) {
                if (waited > 30) throw engine::TimeoutException(std::string(name));
                Step();
            }
            if (waited > 0) {
                std::this_thread::sleep_for(std::chrono::duration<float>(waited + 1));
                waitUntilStill();
            }
            clickAt(*PointOf(name));
            Tap(name);
        }
    }

    void clickAt(engine::Vector2 point) {
        restsBeforeInput = RestsIn(engine::Files::ReadAll(log));
        OutputOf(fmt::format("{} xdotool mousemove {:.0f} {:.0f} click 1", display, point.x, 720 - point.y));
        waitUntilStill();
    }

    NectraModel saved() const { return ReadSave(saveFile()).value(); }

    std::filesystem::path saveFile() const {
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder.Path() / "real")) {
            if (file.path().filename() == "nectra.json") return file;
        }
        throw engine::FileNotFoundException("The program has saved no game.");
    }

    int countInLog(std::string_view text) const {
        const std::string all = engine::Files::ReadAll(log);
        int count = 0;
        for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++count;
        return count;
    }

    void quit() {
        EXPECT_EQ(app->End(SIGTERM), 0);
        // Each landing says that, with no broadcast bundle, it has no offer to show; nothing else is an error.
        EXPECT_EQ(countInLog("[Error]") - countInLog("[Error] Unable to load Popup.") + countInLog("[Exception]"), 0)
            << engine::Files::ReadAll(log);
    }

    const std::filesystem::path log = folder.Write("log", "");
    std::optional<Process> server;
    std::optional<Process> app;
    std::string display;
    int launches = 0;
    /// How often the app had come to rest, in all its launches, before the last click.
    int restsBeforeInput = 0;
};

TEST_F(PlaythroughTest, ASoloGameIsPlayedKilledResumedAndReshuffled) {
    start();
    click(SoloSetUp);
    const NectraModel dealt = saved();
    EXPECT_EQ(dealt.playerCount, 1);
    const int top = dealt.deck.at(dealt.deck.size() - 2);

    click({"Draw", "Draw", "Undo"});
    EXPECT_EQ(saved().deck.back(), top);
    for (const char* pile : {"DeckPile", "DiscardPile"}) {
        click({pile});
        const engine::Vector2 nothingToDraw{640, 70};
        clickAt(nothingToDraw);
        EXPECT_EQ(saved().deck.back(), top) << "the inspector of the " << pile << " covers the playmat";
        click({"Back"});
    }

    const NectraModel beforeKill = saved();
    app->End(SIGKILL);
    EXPECT_EQ(saved().deck, beforeKill.deck);

    // The game goes on from near the end of the deck, which spares the test some thirty moves.
    NectraModel late = beforeKill;
    late.discard.assign(beforeKill.deck.begin(), beforeKill.deck.end() - 2);
    late.deck.assign(beforeKill.deck.end() - 2, beforeKill.deck.end());
    engine::Files::WriteAtomically(saveFile(), engine::FieldJson::Write(late));
    start();
    click({"Resume", "Draw"});
    EXPECT_EQ(saved().deck, late.deck);
    EXPECT_EQ(saved().discard, late.discard);

    for (std::size_t draws = 0; !saved().discard.empty(); ++draws) {
        ASSERT_LT(draws, 2U);
        clickAt(*PointOf("Draw"));
    }
    EXPECT_EQ(saved().deck.size(), dealt.deck.size() - 1);
    quit();
}

TEST_F(PlaythroughTest, TwoPlayersSetUpAndDraw) {
    start();
    click({"TwoPlayers", "Yes", "Leader1", "Leader2", "Continue", "Continue", "Begin", "Draw"});
    EXPECT_THAT(saved().leaders,
                UnorderedElementsAre(companion::NectraLeaders::Leader1, companion::NectraLeaders::Leader2));
    EXPECT_GE(saved().deck.back(), 0);
    quit();
}

}  // namespace
}  // namespace kvr::testing
