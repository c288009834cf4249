/*
 * Starts the real program through a shell, reads its output over a pipe and judges it by its exit
 * status and what it printed. A test calls `start`, usually `readUntil` a line that shows how far
 * the launch has come, sends SIGTERM and then calls `exitStatus`, which closes the pipe. `output`
 * gathers text across launches, so a test that starts the program again clears it first. The
 * temporary folder lasts for the whole test, and what one launch leaves in its data folder meets
 * the next.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>

#include "engine/random/random.h"
#include "support/source_folder.h"
#include "support/temporary_folder.h"

namespace kvr::testing {
namespace {

using ::testing::HasSubstr;

/// Starts the real program, from another working folder, on a package with one empty scene.
class LaunchTest : public ::testing::Test {
protected:
    /// On the shipped package instead, with `package` set.
    void start(std::string_view environment, std::string_view options = "", std::string package = ".") {
        if (package == ".") folder.Write("assets/scenes/Main.json", R"({"children": []})");
        // The program is looked for beside this test's own binary, by a full path, as the command
        // changes the working folder.
        const auto program = std::filesystem::read_symlink("/proc/self/exe").replace_filename("nectra");
        // The shell prints its process number and `exec` then replaces it, so the number stays
        // that of the program and `kill` reaches it rather than a shell around it. `environment`
        // goes to `env`, which takes "-u NAME" as well as assignments.
        const std::string command =
            fmt::format("echo $$; cd '{}'; exec env {} '{}' --package '{}' --data-dir data {} 2>&1",
                        folder.Path().string(), environment, program.string(), package, options);
        pipe = popen(command.c_str(), "r");
        ASSERT_EQ(std::fscanf(pipe, "%d", &process), 1);
    }

    // Blocks until the output ends with the text or the program closes the pipe. The end of the
    // output is no failure here, so the checks that follow must tell.
    void readUntil(std::string_view text) {
        for (int letter = 0; !output.ends_with(text) && (letter = std::fgetc(pipe)) != EOF;) {
            output += static_cast<char>(letter);
        }
    }

    /// -1 when a signal ended the program.
    int exitStatus() {
        // A zero byte is not expected in a log, so this reads on to the end. The program can then
        // write its last lines before the pipe closes.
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
    // SIGTERM by default ends a process by the signal, which `exitStatus` gives as -1, so 0 shows
    // that the program handled it.
    kill(process, SIGTERM);
    EXPECT_EQ(exitStatus(), 0) << output;
}

TEST_F(LaunchTest, OpensInTheDisplayModeThatTheAppChoseLastUnlessTheCommandLineGivesASize) {
    folder.Write("data/preferences.json",
                 R"({"engine.display.width": 900, "engine.display.height": 600, "engine.display.fullScreen": 0})");
    for (const char* options : {"", "--size 1000x700"}) {
        output.clear();
        start("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=none", options);
        readUntil("the app is silent");
        // Holds both ways: without options the line must be there, and with "--size 1000x700" it
        // must not.
        EXPECT_EQ(output.find("chose last: 900x600, in a window") != std::string::npos, *options == '\0')
            << options << output;
        kill(process, SIGTERM);
        EXPECT_EQ(exitStatus(), 0) << output;
    }
}

TEST_F(LaunchTest, WithoutADisplaySaysHowToGoOn) {
    start("-u SDL_VIDEODRIVER -u DISPLAY WAYLAND_DISPLAY=none");
    // This comes before the look at `output`, as it is what reads it.
    EXPECT_EQ(exitStatus(), 1);
    EXPECT_THAT(output, HasSubstr("xvfb-run"));
}

// What the cache keeps only saves time: whatever became of it, the app draws its first screen and quits cleanly.
TEST_F(LaunchTest, StartsWhateverBecameOfItsCache) {
    namespace fs = std::filesystem;
    // Must agree with the "--data-dir data" that `start` passes, relative to the folder.
    const fs::path cache = folder.Path() / "data" / "cache";
    const auto eachFile = [&](const std::function<void(const fs::path&)>& change) {
        for (const auto& entry : fs::recursive_directory_iterator(cache)) {
            if (entry.is_regular_file()) change(entry.path());
        }
    };
    const std::pair<const char*, std::function<void()>> states[] = {
        {"deleted", [&] { fs::remove_all(cache); }},
        {"damaged",
         [&] {
             eachFile([](const fs::path& file) {
                 // The size stays the same, so only the content gives the damage away.
                 std::string noise(fs::file_size(file), '\0');
                 for (char& byte : noise) byte = static_cast<char>(engine::Random::Range(0, 256));
                 std::ofstream(file, std::ios::binary | std::ios::trunc) << noise;
             });
         }},
        {"read-only",
         [&] {
             eachFile([](const fs::path& file) { fs::permissions(file, fs::perms::owner_read); });
             for (const auto& entry : fs::recursive_directory_iterator(cache)) {
                 // A folder keeps its execute permission, without which the files in it could not
                 // be reached at all.
                 if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_exec);
             }
             // The iterator doesn't yield the folder it starts from.
             fs::permissions(cache, fs::perms::owner_read | fs::perms::owner_exec);
         }},
        {"a file in its place",
         [&] {
             // The folder has to go first, as a file cannot be opened for writing at a folder's
             // path.
             fs::remove_all(cache);
             std::ofstream(cache) << "not a folder";
         }},
    };
    for (const auto& [state, change] : states) {
        // The first launch fills the cache and the second meets it changed.
        for (const bool changed : {false, true}) {
            if (changed) change();
            output.clear();
            start("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=none", "", SourceFolder().string());
            readUntil("the app is silent");
            kill(process, SIGTERM);
            EXPECT_EQ(exitStatus(), 0) << state << "\n" << output;
        }
        // Gives back what "read-only" took, as entries cannot be deleted from a folder without
        // write permission. The top folder comes first so that it can be walked; a plain file
        // skips the walk. The next state then starts without a cache.
        fs::permissions(cache, fs::perms::owner_all, fs::perm_options::add);
        if (fs::is_directory(cache)) {
            for (const auto& entry : fs::recursive_directory_iterator(cache)) {
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
            }
        }
        fs::remove_all(cache);
    }
}

TEST_F(LaunchTest, AnUnknownSceneIsNamedAndFailsTheLaunch) {
    start("SDL_VIDEODRIVER=offscreen", "--scene Nowhere");
    // No signal is sent: the program has to end by itself.
    EXPECT_EQ(exitStatus(), 1);
    EXPECT_THAT(output, HasSubstr("Nowhere"));
}

}  // namespace
}  // namespace kvr::testing
