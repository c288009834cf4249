/*
 * Starts the programs of an end-to-end test as child processes and drives them from outside, over
 * pipes and through an X server without a screen. A program's output is gathered by a reader
 * thread into text that a mutex guards, and the test takes lines from it, so a wait for a line is
 * a wait on that thread. The display works by short shell commands: xdotool for input, xwd for
 * pictures, which are then decoded here. Construction waits until a server has announced itself,
 * and destruction ends the child and reaps it.
 */
#include "e2e/e2e_programs.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/crypto/encoding.h"
#include "engine/files/files.h"
#include "engine/network/tls/certificate.h"
#include "support/playmat/edition/edition_assets.h"
#include "support/source_folder.h"

namespace kvr::testing {

using namespace std::chrono_literals;

// A command that cannot be started gives an empty string, the same as one that prints nothing, and
// the exit status is dropped. Callers therefore judge by the text alone.
std::string OutputOf(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    // The letter is an int so that EOF stays distinct from a byte of value 255.
    for (int letter = 0; (letter = std::fgetc(pipe)) != EOF;) output += static_cast<char>(letter);
    pclose(pipe);
    return output;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::steady_clock::duration timeout) {
    // The condition is asked before the clock is looked at, so it is asked at least once even with
    // a timeout of zero, and once more after the last sleep.
    for (const auto deadline = std::chrono::steady_clock::now() + timeout; !condition();
         std::this_thread::sleep_for(50ms)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
    return true;
}

namespace {

// The newline belongs to both texts, so a line that has only half arrived does not count yet.
constexpr std::string_view RestLine = "[frame loop] at rest\n";
constexpr std::string_view BusyLine = "[frame loop] busy\n";

}  // namespace

int RestsIn(std::string_view output) {
    int count = 0;
    for (auto at = output.find(RestLine); at != std::string_view::npos; at = output.find(RestLine, at + 1)) ++count;
    return count;
}

bool AtRestIn(std::string_view output) {
    // The later of the two last reports decides. With "busy" at 0 and "rest" at 18 the app is at
    // rest; in the other order it is not, and without any rest line it never is.
    const auto rest = output.rfind(RestLine);
    const auto busy = output.rfind(BusyLine);
    return rest != std::string_view::npos && (busy == std::string_view::npos || busy < rest);
}

bool SettlesAfter(int before, const std::function<std::string()>& output, const std::function<std::string()>& checksum,
                  std::chrono::steady_clock::duration timeout) {
    // These outlive a single look: the matching looks in a row, the number of rests at the last
    // look, and its checksum.
    int looks = 0;
    int rest = 0;
    std::string picture;
    return Eventually(
        [&] {
            const std::string said = output();
            const int rests = RestsIn(said);
            // A busy app starts the count again. The old checksum may stay, since the next rest
            // raises the number of rests and so cannot match the last look.
            if (rests <= before || !AtRestIn(said)) {
                looks = 0;
                return false;
            }
            const std::string previous = std::exchange(picture, checksum());
            // Three looks in one rest, the app at rest after each.
            const std::string after = output();
            // The output is read before and after the checksum; an equal number of rests on both
            // sides shows that the picture was taken within one rest. With `before` 3 and a fourth
            // rest, the first look only records, the second makes `looks` 1 and the third makes it
            // 2, which ends the wait.
            const bool same = RestsIn(after) == rests && AtRestIn(after) && rest == rests && picture == previous;
            rest = rests;
            looks = same ? looks + 1 : 0;
            return looks == 2;
        },
        timeout);
}

namespace {

/// Starts the shell command with its standard input and output on new pipes, which no other child inherits.
pid_t spawn(const std::string& command, int& input, int& output) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("No pipes.");
    const pid_t child = fork();
    if (child == 0) {
        // The copies that dup2 makes do not carry the close-on-exec flag, so the command keeps
        // these three while the pipes' original ends close at exec.
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
        // Leaves without running the exit handlers or flushing the buffers copied from the parent.
        _exit(127);
    }
    // The parent gives up the child's ends. If it kept the writing end of `out`, reading would
    // never come to an end after the child is gone.
    close(in[0]);
    close(out[1]);
    input = in[1];
    output = out[0];
    if (child < 0) throw std::runtime_error("The program did not start.");
    return child;
}

// Reads four bytes, the most significant first: 00 00 00 64 in hexadecimal gives 100.
std::uint32_t word(std::string_view bytes, std::size_t at) {
    if (at + 4 > bytes.size()) throw std::runtime_error("The screen's picture is cut short.");
    // By way of unsigned char, because a plain char may be signed and a byte of FF would then
    // widen to FFFFFFFF.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
}

// Moves the masked bits down to the lowest place: pixel 336699 with mask 00FF00 is shifted by 8
// and gives 66, in hexadecimal. An empty mask is answered first, as the search for its lowest bit
// would find none.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1U) == 0) ++shift;
    return static_cast<std::uint8_t>((pixel & mask) >> shift);
}

}  // namespace

RunningProgram::RunningProgram(const std::string& name, const std::string& arguments, const std::string& folder,
                               const std::string& environment) {
    // The link leads to the running test's own binary, so the program is found beside it whatever
    // the current folder is.
    const auto program = std::filesystem::read_symlink("/proc/self/exe").replace_filename(name);
    int reading = -1;
    // With `exec`, the shell and then env are replaced by the program, so `process` is the
    // program's own id and Stop's signal reaches it. The arguments and the environment stay
    // unquoted, so that the shell splits them into words.
    process = spawn(fmt::format("cd '{}' && exec env {} '{}' {}", folder, environment, program.string(), arguments),
                    input, reading);
    // The thread owns `reading` and closes it when the output ends. It uses this object's members,
    // so it must be joined before they go.
    reader = std::thread([this, reading] {
        char buffer[4096];
        for (ssize_t count = 0; (count = read(reading, buffer, sizeof buffer)) > 0;) {
            const std::scoped_lock lock(mutex);
            unread.append(buffer, static_cast<std::size_t>(count));
            all.append(buffer, static_cast<std::size_t>(count));
            arrived.notify_all();
        }
        close(reading);
        const std::scoped_lock lock(mutex);
        // Set under the lock, so that a ReadLine between its check and its sleep cannot miss the
        // news.
        ended = true;
        arrived.notify_all();
    });
}

RunningProgram::~RunningProgram() {
    // Also joins the reader, since destroying a thread still joinable would terminate the test.
    // After an earlier Stop this does nothing.
    Stop();
}

std::string RunningProgram::ReadLine(std::chrono::steady_clock::duration timeout) {
    std::unique_lock lock(mutex);
    // The end of the program wakes the wait as well, so nobody sits out the timeout for a line
    // that cannot come.
    const auto complete = [&] { return ended || unread.find('\n') != std::string::npos; };
    if (!arrived.wait_for(lock, timeout, complete)) throw std::runtime_error("No line in time:\n" + all);
    std::size_t end = unread.find('\n');
    // Lines left over are still handed out after the end, and so is a last piece without a
    // newline; only then does it throw.
    if (end == std::string::npos) {
        if (unread.empty()) throw std::runtime_error("The program ended:\n" + all);
        end = unread.size();
    }
    std::string line = unread.substr(0, end);
    // Takes the newline away too: "ready\nab" answers "ready" and leaves "ab".
    unread.erase(0, std::min(end + 1, unread.size()));
    output += line + "\n";
    return line;
}

void RunningProgram::ReadUntil(const std::string& wanted) {
    // Compares whole lines and drops those before. The time limit starts anew with each line, and
    // the exception from ReadLine is the only other way out.
    while (ReadLine() != wanted) {
    }
}

void RunningProgram::Send(const std::string& line) {
    const std::string text = line + "\n";
    if (input < 0 || write(input, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("The program takes no input.");
}

int RunningProgram::Stop() {
    if (process <= 0) return -1;
    kill(process, SIGTERM);
    int status = 0;
    // Clearing the id makes a second Stop answer -1 at once, instead of signalling an id that the
    // system may have given to another process.
    waitpid(std::exchange(process, 0), &status, 0);
    close(std::exchange(input, -1));
    // The program's own children may hold its output open; they end with it.
    reader.join();
    // Needs no lock, as the reader has been joined. From here on `output` holds the lines never
    // taken too.
    output = all;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string RunningProgram::Output() const {
    const std::scoped_lock lock(mutex);
    return all;
}

int RunningProgram::Count(std::string_view text) const {
    const std::scoped_lock lock(mutex);
    int count = 0;
    for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++count;
    return count;
}

EditionServerProgram::EditionServerProgram(const std::string& options) : RunningProgram("edition_server", options) {
    // Reads "account NAME ID TOKEN" into the two maps by name, and any other line as a key and its
    // first word. If the server ends before "ready", ReadLine throws and so does the construction.
    for (std::string line = ReadLine(); line != "ready"; line = ReadLine()) {
        std::istringstream words(line);
        std::string key, value;
        words >> key >> value;
        if (key == "account") {
            std::string account, token;
            words >> account >> token;
            tokens[value] = token;
            accounts[value] = account;
        } else {
            printed[key] = value;
        }
    }
}

engine::TlsOptions EditionServerProgram::Trusted() const {
    // What the server printed under "root" is the path of a certificate file, not the certificate.
    return {.trustedRoots = {engine::Certificate::Parse(engine::Files::ReadAll(printed.at("root")))}};
}

std::string EditionServerProgram::LaunchToken(const std::string& name) const {
    return engine::ToBase64(tokens.at(name));
}

std::vector<std::string> EditionServerProgram::Control(const std::string& line) {
    Send(line);
    std::vector<std::string> lines;
    // The server closes its answer by repeating the command: "report" ends at "done report". Lines
    // still unread from before the command are answered along with it.
    for (std::string said = ReadLine(); said != "done " + line; said = ReadLine()) {
        if (said == "unknown " + line) throw std::runtime_error("The server knows no " + line);
        if (!said.starts_with("lobby heard ")) lines.push_back(said);
    }
    return lines;
}

void WriteEditionPackage(const std::filesystem::path& folder, const EditionServerProgram& server) {
    std::string config = engine::Files::ReadAll(SourceFolder() / "assets/game.cfg");
    for (const auto& [key, printed] : {std::pair{"LobbyURL", "lobby"}, std::pair{"GameURL", "service"},
                                       std::pair{"SocialService", "social"}, std::pair{"PlatformAuthURL", "auth"}}) {
        // The newline in front and the " = " behind make the whole key match, not the tail or the
        // start of a longer one.
        const std::size_t line = config.find(std::string("\n") + key + " = ");
        if (line == std::string::npos) throw std::runtime_error(std::string("The configuration lacks ") + key);
        // Replaces from the key up to the next newline, which stays: in "\nGameURL = a\n" the
        // match is at 0, the next newline at 12, and the 11 characters between are replaced.
        config.replace(line + 1, config.find('\n', line + 1) - line - 1,
                       std::string(key) + " = " + server.printed.at(printed));
    }
    engine::Files::CreateFolder(folder / "assets");
    engine::Files::WriteAtomically(folder / "assets/game.cfg", config);
    WriteEditionTexts(folder);
}

VirtualDisplay::VirtualDisplay(engine::Vector2Int size) : size(size) {
    int input = -1, output = -1;
    // With -displayfd Xvfb picks a free display number itself and writes it to its standard output
    // when it is ready. Its messages are thrown away because spawn joins standard error to the
    // same pipe, where they would mix with the number.
    server = spawn(fmt::format("exec Xvfb -displayfd 1 -screen 0 {}x{}x24 -nolisten tcp 2>/dev/null", size.x, size.y),
                   input, output);
    close(input);
    std::string number;
    char letter = 0;
    // The 30 seconds count for each letter; a timeout or an early end leaves the number as far as
    // it came.
    pollfd waiting{.fd = output, .events = POLLIN, .revents = 0};
    while (poll(&waiting, 1, 30000) > 0 && read(output, &letter, 1) == 1 && letter != '\n') number += letter;
    close(output);
    if (number.empty()) throw std::runtime_error("Xvfb did not start.");
    environment = "DISPLAY=:" + number;
}

VirtualDisplay::~VirtualDisplay() {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}

std::string VirtualDisplay::run(const std::string& arguments) const {
    // In a pipeline the variable is set for the first command only, which is the one that talks to
    // the display.
    return OutputOf(fmt::format("env {} {}", environment, arguments));
}

engine::Picture VirtualDisplay::Capture() const {
    return DecodeXwd(run("xwd -root -silent"));
}

std::string VirtualDisplay::Checksum() const {
    return run("xwd -root -silent | cksum");
}

void VirtualDisplay::ClickAt(engine::Vector2 point) const {
    // The hook may be unset, and calling an empty std::function would throw.
    if (beforeInput) beforeInput();
    // X counts rows from the top, so the height is turned round: on a screen 720 high, y 100
    // becomes 620.
    run(fmt::format("xdotool mousemove {:.0f} {:.0f} click 1", point.x, size.y - point.y));
}

void VirtualDisplay::TapAt(engine::Vector2 point) const {
    if (beforeInput) beforeInput();
    run(fmt::format("xdotool mousemove {:.0f} {:.0f} sleep 0.05 mousedown 1 sleep 0.08 mouseup 1", point.x,
                    size.y - point.y));
}

void VirtualDisplay::PressKey(const std::string& key) const {
    if (beforeInput) beforeInput();
    // A modifier is held over a few frames, as a hand holds it, so that the frame that sees the key go down sees it
    // held.
    const std::size_t plus = key.rfind('+');
    // Splits at the last plus: "ctrl+shift+Tab" holds "ctrl+shift" and presses "Tab".
    if (plus == std::string::npos) {
        run("xdotool key " + key);
        return;
    }
    const std::string modifiers = key.substr(0, plus);
    run(fmt::format("xdotool keydown {0} sleep 0.1 key {1} sleep 0.1 keyup {0}", modifiers, key.substr(plus + 1)));
}

void VirtualDisplay::TypeText(const std::string& text) const {
    if (beforeInput) beforeInput();
    // Letters, digits, spaces and the marks of an e-mail address only, so that the text needs no quoting for the shell.
    for (const char letter : text) {
        // The cast is needed because isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(letter)) &&
            std::string_view(" @.-_").find(letter) == std::string_view::npos)
            throw std::invalid_argument("TypeText takes letters, digits, spaces and \"@.-_\": " + text);
    }
    run("xdotool type --delay 40 '" + text + "'");
}

void VirtualDisplay::DragBetween(engine::Vector2 from, engine::Vector2 to) const {
    if (beforeInput) beforeInput();
    // The whole drag goes into one xdotool command, so no new process starts between the steps and
    // stretches the pauses.
    std::string steps;
    for (int step = 1; step <= 10; ++step) {
        // From x 100 to 200 the steps are 110, 120 and so on to 200, so the last one lies on the
        // target.
        const engine::Vector2 at = from + (to - from) * (static_cast<float>(step) / 10);
        steps += fmt::format(" mousemove {:.0f} {:.0f} sleep 0.03", at.x, size.y - at.y);
    }
    // Held still at the end for a few frames before letting go, as a hand does.
    run(fmt::format("xdotool mousemove {:.0f} {:.0f} mousedown 1 sleep 0.05{} sleep 0.25 mouseup 1", from.x,
                    size.y - from.y, steps));
}

engine::Picture DecodeXwd(std::string_view bytes) {
    // The header's fields are read as big-endian words, whatever order the pixels have;
    // `byteOrder` speaks of the pixels only.
    const std::uint32_t headerSize = word(bytes, 0), format = word(bytes, 8), width = word(bytes, 16),
                        height = word(bytes, 20), byteOrder = word(bytes, 28), bitsPerPixel = word(bytes, 44),
                        bytesPerLine = word(bytes, 48), redMask = word(bytes, 56), greenMask = word(bytes, 60),
                        blueMask = word(bytes, 64), colours = word(bytes, 76);
    constexpr std::uint32_t ZPixmap = 2;
    if (format != ZPixmap || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 || height == 0 ||
        width > engine::Picture::MaxSide || height > engine::Picture::MaxSide)
        throw std::runtime_error("The screen's picture is of a kind that this does not read.");
    // The pixels follow the header and a colour table of 12 bytes an entry: a header of 107 bytes
    // and 256 colours put them at 3179.
    const std::size_t start = headerSize + std::size_t{colours} * 12, step = bitsPerPixel / 8;
    // Holds the pixel reads below within the bytes. A row may be longer than its pixels because of
    // padding, so rows are found by `bytesPerLine` and not by the width.
    if (start + std::size_t{bytesPerLine} * height > bytes.size() || bytesPerLine < width * step)
        throw std::runtime_error("The screen's picture is cut short.");
    engine::Picture picture({static_cast<int>(width), static_cast<int>(height)});
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto* at = reinterpret_cast<const unsigned char*>(bytes.data() + start + y * bytesPerLine + x * step);
            std::uint32_t pixel = 0;
            // Order 0 has the least significant byte first: 99 66 33 00 becomes 00336699.
            // Otherwise the index runs backwards from the pixel's last byte.
            for (std::size_t i = 0; i < step; ++i)
                pixel |= std::uint32_t{at[byteOrder == 0 ? i : step - 1 - i]} << (8 * i);
            // The masks tell where each colour lies. Alpha is set to 255, as the masks describe no
            // alpha.
            picture.At(static_cast<int>(x), static_cast<int>(y)) = {channel(pixel, redMask), channel(pixel, greenMask),
                                                                    channel(pixel, blueMask), 255};
        }
    }
    return picture;
}

}  // namespace kvr::testing
