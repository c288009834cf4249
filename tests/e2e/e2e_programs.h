#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/drawing/pictures/picture.h"
#include "engine/network/tls/tls_options.h"

namespace kvr::testing {

/// What a shell command wrote on its standard output.
std::string OutputOf(const std::string& command);

/// Whether the condition held before the time was out; it is asked every 50 ms.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::steady_clock::duration timeout = std::chrono::seconds(90));

/// For the environment of an app whose frame loop is to say when it comes to rest.
inline constexpr const char* ReportRest = "NECTRA_REPORT_REST=1";

/// How often an app's output says that its frame loop came to rest, and whether the last it said is that.
int RestsIn(std::string_view output);
bool AtRestIn(std::string_view output);

/// Waits until the app, read through `output`, has come to rest after the `before`th time it did and stays at
/// rest while the screen, read through `checksum`, looks the same three times. The app says so itself, so a loaded
/// machine, which slows its frames, cannot pass a screen that is still moving for a still one.
bool SettlesAfter(int before, const std::function<std::string()>& output, const std::function<std::string()>& checksum,
                  std::chrono::steady_clock::duration timeout = std::chrono::seconds(90));

/// A program built beside the tests, run through the shell in a folder of its own choosing. Its standard output and
/// error are read all along, so that it never waits to write, and taken line by line; its standard input takes
/// lines. It never outlives the test.
class RunningProgram {
public:
    /// Runs it in that folder, with these variables of the environment ("NAME=value ...") set.
    RunningProgram(const std::string& name, const std::string& arguments, const std::string& folder = ".",
                   const std::string& environment = "");
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram();

    /// The next line; throws once the program has ended or when none comes in time.
    std::string ReadLine(std::chrono::steady_clock::duration timeout = std::chrono::seconds(120));
    void ReadUntil(const std::string& wanted);
    /// Writes a line to its standard input.
    void Send(const std::string& line);

    /// Sends SIGTERM and answers the exit status; -1 when a signal ended it.
    int Stop();

    /// All that it wrote so far, lines not yet taken too.
    std::string Output() const;
    /// How often it wrote that text so far.
    int Count(std::string_view text) const;

    /// The lines taken so far.
    std::string output;

private:
    pid_t process = 0;
    int input = -1;
    std::thread reader;
    mutable std::mutex mutex;
    std::condition_variable arrived;
    /// Guarded by `mutex`.
    std::string unread;
    std::string all;
    bool ended = false;
};

/// The test edition's server program, and what it printed up to "ready".
class EditionServerProgram : public RunningProgram {
public:
    explicit EditionServerProgram(const std::string& options);

    /// The trust of a client of the program's servers.
    engine::TlsOptions Trusted() const;
    /// The account's token as the app's "--token" takes it, in Base64.
    std::string LaunchToken(const std::string& name) const;
    /// Sends a control line and answers the lines that it printed before "done LINE".
    std::vector<std::string> Control(const std::string& line);

    std::map<std::string, std::string> printed;
    /// The sign-in token of each account by name, and the account's id.
    std::map<std::string, std::string> tokens;
    std::map<std::string, std::string> accounts;
};

/// The app's own configuration with the server program's lobby, game service and account platform (its sign-in and its
/// socket) in place of theirs, every other service left unreachable, and the app's texts with the edition's, as the
/// package's assets in that folder.
void WriteEditionPackage(const std::filesystem::path& folder, const EditionServerProgram& server);

/// An X server of its own without a screen, of that size, in which a program's window is clicked and looked at.
class VirtualDisplay {
public:
    explicit VirtualDisplay(engine::Vector2Int size);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    /// "DISPLAY=:N", for the environment of a program that draws on it.
    const std::string& Environment() const { return environment; }
    engine::Vector2Int Size() const { return size; }

    /// The whole screen as it is now, its upper left pixel first.
    engine::Picture Capture() const;
    /// A checksum of the screen, cheaper than a capture.
    std::string Checksum() const;
    /// Moves the pointer there, counted from the lower left as the engine counts, and clicks.
    void ClickAt(engine::Vector2 point) const;
    /// Moves the pointer there and presses for a few frames, as a finger or a mouse button does: the board follows a
    /// press over frames, and takes none that begins and ends in one.
    void TapAt(engine::Vector2 point) const;
    /// Presses and lets go of the key, named as X names it ("Escape", "BackSpace"), with any modifiers before it held
    /// down ("shift+Tab").
    void PressKey(const std::string& key) const;
    /// Types the text on the keyboard, letter by letter; letters, digits, spaces and "@.-_" only.
    void TypeText(const std::string& text) const;
    /// Presses there, moves in steps to the other point, and lets go.
    void DragBetween(engine::Vector2 from, engine::Vector2 to) const;

    /// Called before each click, tap and drag.
    std::function<void()> beforeInput;

private:
    std::string run(const std::string& arguments) const;

    engine::Vector2Int size;
    pid_t server = 0;
    std::string environment;
};

/// Reads the picture file that xwd writes of a 24 or 32 bit screen.
engine::Picture DecodeXwd(std::string_view bytes);

}  // namespace kvr::testing
