/*
 * Runs the player program in a virtual display against a server program and steers it as a person
 * would. The player writes what is on its screen as JSON to `screenFile`; the lookups read that
 * file afresh, and the clicks and key presses aim by the points in it. `Start` must come first, as
 * the waiting functions read the player's output. An input is followed by a wait until the player
 * has come to rest again, counted from `restsBeforeInput`, so that no step acts on the screen
 * before it. `Quit` ends the player but keeps its output for the test to look into.
 */
#include "e2e/edition_window.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "engine/files/files.h"

namespace kvr::testing {

using namespace std::chrono_literals;

namespace {

// Takes a JSON array of two numbers, whole or not. The indexing checks no bounds, so the array
// must hold both.
engine::Vector2 pointOf(const boost::json::value& written) {
    const boost::json::array& point = written.as_array();
    return engine::Vector2(point[0].to_number<float>(), point[1].to_number<float>());
}

}  // namespace

// GoogleTest finds this by the argument's namespace and prints the name in place of the struct's
// bytes.
void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.name;
}

EditionWindow::EditionWindow(engine::Vector2Int size, const std::string& serverOptions)
    : server("--account Ash " + serverOptions), display(size) {
    // The package is written from the server, which is therefore started by the initializers
    // before this body runs.
    WriteEditionPackage(package.Path(), server);
}

void EditionWindow::Start(const std::string& options, const std::string& environment, bool signedIn) {
    const engine::Vector2Int size = display.Size();
    const std::string token = signedIn ? fmt::format("--token '{}'", server.LaunchToken("Ash")) : std::string();
    // What a player before said of its screen is not this one's.
    std::filesystem::remove(screenFile);
    // A new player's output starts empty, so the count of the one before would have it wait for
    // rests that never come.
    restsBeforeInput = 0;
    player.emplace(
        "edition_player",
        fmt::format("--package . --data-dir data --size {}x{} {} {} --authority '{}' --screen-file '{}'", size.x,
                    size.y, options, token, server.printed.at("root"), screenFile.string()),
        package.Path().string(),
        display.Environment() + " " + environment + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " + ReportRest);
    // Counts just before the input goes out: a rest that follows is then a new one. The lambda
    // holds `this` and looks `player` up when called, so it also serves the player of a later
    // `Start`.
    display.beforeInput = [this] { restsBeforeInput = RestsIn(player->Output()); };
}

// Both lambdas take a new sample at each call. A failed assertion leaves only this function, and
// the caller goes on.
void EditionWindow::WaitUntilStill() {
    ASSERT_TRUE(SettlesAfter(
        restsBeforeInput, [&] { return player->Output(); }, [&] { return display.Checksum(); }))
        << player->Output();
}

// No file yet, text that doesn't parse and a value that is no object all give an empty object, so
// a caller that polls simply looks again.
boost::json::object EditionWindow::Screen() const {
    std::error_code missing;
    if (!std::filesystem::exists(screenFile, missing)) return {};
    boost::system::error_code wrong;
    const boost::json::value read = boost::json::parse(engine::Files::ReadAll(screenFile), wrong);
    return !wrong && read.is_object() ? read.as_object() : boost::json::object{};
}

// With "Row" at [[10, 20], [10, 60]], index 1 gives (10, 60) and index 2 gives none.
std::optional<engine::Vector2> EditionWindow::PointIn(const boost::json::object& screen, const std::string& name,
                                                      std::size_t index) {
    const boost::json::value* controls = screen.if_contains("controls");
    const boost::json::value* points =
        controls && controls->is_object() ? controls->as_object().if_contains(name) : nullptr;
    if (!points || !points->is_array() || points->as_array().size() <= index) return std::nullopt;
    return pointOf(points->as_array()[index]);
}

std::optional<engine::Vector2> EditionWindow::PointOf(const std::string& name, std::size_t index) const {
    return PointIn(Screen(), name, index);
}

std::string EditionWindow::Focused() const {
    const boost::json::object now = Screen();
    const boost::json::value* name = now.if_contains("focused");
    return name && name->is_string() ? std::string(name->as_string()) : "";
}

// The deadline is checked after the look, so the control is looked for at least once however long
// the wait took. It throws because a function that returns a point cannot use GoogleTest's fatal
// assertions.
engine::Vector2 EditionWindow::Await(const std::string& name, std::size_t index) {
    for (const auto deadline = std::chrono::steady_clock::now() + 60s;;) {
        WaitUntilStill();
        if (const auto point = PointOf(name, index)) return *point;
        if (std::chrono::steady_clock::now() > deadline) {
            Offer("stuck-without-" + name);
            throw std::runtime_error("No " + name + " on the screen: " + boost::json::serialize(Screen()));
        }
    }
}

void EditionWindow::Click(std::initializer_list<std::string> names) {
    // Each point is looked up only after the click before it, which may be what brings the control
    // up.
    for (const std::string& name : names) display.ClickAt(Await(name));
}

void EditionWindow::PressByKeys(const std::string& name) {
    FocusByKeys(name);
    display.PressKey("Return");
}

void EditionWindow::FocusByKeys(const std::string& name) {
    Await(name);
    // Each key is pressed once at most on each control, so that a way that led back to a control already left is not
    // taken again.
    std::set<std::tuple<std::string, int, int, std::string>> tried;
    // The limit ends a walk that keeps finding new controls but not the right one; the checks
    // after the loop then report it.
    for (int presses = 0; presses < 32; ++presses) {
        WaitUntilStill();
        // The focus and both points come from this one reading, so that they belong to the same
        // screen.
        const boost::json::object now = Screen();
        const boost::json::value* focus = now.if_contains("focused");
        const std::string focused = focus && focus->is_string() ? std::string(focus->as_string()) : "";
        if (focused == name) break;
        // Where the focused control stands, as two controls may share a name.
        const boost::json::value* focusedAt = now.if_contains("focusedAt");
        const std::optional<engine::Vector2> from = focusedAt ? pointOf(*focusedAt) : PointIn(now, focused);
        const std::optional<engine::Vector2> to = PointIn(now, name);
        ASSERT_TRUE(to) << name;
        // Nothing is known to hold the focus, so there is no direction to reckon from; a first key
        // gives it a place.
        if (!from) {
            display.PressKey("Down");
            continue;
        }
        // The points' y grows upwards. `up` and `right` name the keys that lead towards the
        // control, `down` and `left` those that lead away, whatever their names say. From (100,
        // 200) to (400, 190) the way is (300, -10): `up` is "Down" and `right` is "Right", and as
        // 10 is under 30 the order is Right, Down, Tab, shift+Tab, Up, Left.
        const engine::Vector2 way = *to - *from;
        const std::string up = way.y > 0 ? "Up" : "Down", down = way.y > 0 ? "Down" : "Up";
        const std::string right = way.x > 0 ? "Right" : "Left", left = way.x > 0 ? "Left" : "Right";
        // A form's Tab goes on, and back with Shift, as its text fields keep the arrows.
        const std::string tab = way.y > 0 ? "shift+Tab" : "Tab", backTab = way.y > 0 ? "Tab" : "shift+Tab";
        // Rows first, as menus are laid out, unless the control is on the same row; then across, then Tab; and last
        // the ways back.
        const std::array<std::string, 6> keys = std::abs(way.y) < 30
                                                    ? std::array<std::string, 6>{right, up, tab, backTab, down, left}
                                                    : std::array<std::string, 6>{up, right, tab, backTab, left, down};
        // The place is part of the entry, cut to whole units, so that two controls of one name
        // keep separate lists of tried keys.
        const auto at = [&](const std::string& key) {
            return std::tuple(focused, static_cast<int>(from->x), static_cast<int>(from->y), key);
        };
        const auto key = std::ranges::find_if(keys, [&](const std::string& each) { return !tried.contains(at(each)); });
        // All six keys were tried from here, so another press could only repeat a way already
        // taken.
        if (key == keys.end()) break;
        tried.insert(at(*key));
        display.PressKey(*key);
    }
    // The loop may end right after a press, whose effect has to show before the focus is judged.
    WaitUntilStill();
    // The picture comes before the assertion, which would return without it.
    if (Focused() != name) Offer("keys-never-reached-" + name);
    ASSERT_EQ(Focused(), name) << boost::json::serialize(Screen());
}

void EditionWindow::CreateGameAgainstTheComputer(const std::string& formStage, const std::string& waitingStage) {
    Click({"SeatBySeat", "Seat2Type"});
    display.ClickAt(Await("Row", 1));
    Offer(formStage);
    Click({"Create"});
    // The room is full with the computer's seat, and the server starts the game at once.
    server.ReadUntil("lobby heard CreateLobbyGame");
    WaitUntilStill();
    Offer(waitingStage);
    player->ReadUntil("scene EditionPlaymat");
}

void EditionWindow::Offer(const std::string& stage) const {
    // Without the variable no picture is taken, and the walks run the same. With it, `pictures`
    // "edition" and stage "main" give "edition-main.png".
    const char* folder = std::getenv("NECTRA_SCREENSHOTS");
    if (!folder) return;
    engine::Files::CreateFolder(folder);
    engine::Files::WriteAtomically(std::filesystem::path(folder) / (pictures + "-" + stage + ".png"),
                                   display.Capture().EncodePng());
}

void EditionWindow::Quit(std::initializer_list<std::string_view> unwanted) {
    // An expectation rather than an assertion, so that the log is still searched after a bad exit.
    EXPECT_EQ(player->Stop(), 0) << player->output;
    std::istringstream lines(player->output);
    for (std::string line; std::getline(lines, line);) {
        // Only the start of a line counts: "[Error] lost" fails, while "saw [Error]" passes.
        for (const std::string_view start : unwanted) EXPECT_FALSE(line.starts_with(start)) << line;
    }
}

}  // namespace kvr::testing
