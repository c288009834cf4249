#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>

#include "support/temporary_folder.h"

namespace kvr::testing {
namespace {

using ::testing::HasSubstr;

/// Starts the real program, from another working folder, on a package with one empty scene.
class LaunchTest : public ::testing::Test {
protected:
    void start(std::string_view environment, std::string_view options = "") {
        folder.Write("assets/scenes/Main.json", R"({"children": []})");
        const auto program = std::filesystem::read_symlink("/proc/self/exe").replace_filename("nectra");
        const std::string command =
            fmt::format("echo $$; cd '{}'; exec env {} '{}' --package . --data-dir data {} 2>&1",
                        folder.Path().string(), environment, program.string(), options);
        pipe = popen(command.c_str(), "r");
        ASSERT_EQ(std::fscanf(pipe, "%d", &process), 1);
    }

    void readUntil(std::string_view text) {
        for (int letter = 0; !output.ends_with(text) && (letter = std::fgetc(pipe)) != EOF;) {
            output += static_cast<char>(letter);
        }
    }

    /// -1 when a signal ended the program.
    int exitStatus() {
        readUntil(std::string(1, '\0'));
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TemporaryFolder folder;
    std::FILE* pipe = nullptr;
    pid_t process = 0;
    std::string output;
};

TEST_F(LaunchTest, RunsWithoutASoundDeviceAndQuitsCleanlyOnSigterm) {
    start("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=none");
    readUntil("the app is silent");
    kill(process, SIGTERM);
    EXPECT_EQ(exitStatus(), 0) << output;
}

TEST_F(LaunchTest, WithoutADisplaySaysHowToGoOn) {
    start("-u SDL_VIDEODRIVER -u DISPLAY WAYLAND_DISPLAY=none");
    EXPECT_EQ(exitStatus(), 1);
    EXPECT_THAT(output, HasSubstr("xvfb-run"));
}

TEST_F(LaunchTest, AnUnknownSceneIsNamedAndFailsTheLaunch) {
    start("SDL_VIDEODRIVER=offscreen", "--scene Nowhere");
    EXPECT_EQ(exitStatus(), 1);
    EXPECT_THAT(output, HasSubstr("Nowhere"));
}

}  // namespace
}  // namespace kvr::testing
