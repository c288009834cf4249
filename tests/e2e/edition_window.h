#pragma once

#include <boost/json/object.hpp>

#include <filesystem>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "e2e/e2e_programs.h"
#include "support/temporary_folder.h"

namespace kvr::testing {

/// A window that the menus are walked in, and the language that they speak in it.
struct Walk {
    const char* name;
    engine::Vector2Int size;
    /// The app's own options beyond the size.
    const char* options;
    /// The variables of the environment that choose the language.
    const char* language;
    /// By the launch's token, as on a desktop; a phone's launch hands over none.
    bool signedIn;
};

void PrintTo(const Walk& walk, std::ostream* out);

/// The test edition's player program in a real window of its own, against the edition's server program and its
/// account "Ash", and what the player says about its screen: the controls that a tap reaches and the keys' focus.
/// Pictures of the window go to the folder that NECTRA_SCREENSHOTS names.
class EditionWindow {
public:
    /// Writes the package, which may be changed before the start; the server program takes these options beyond its
    /// account.
    explicit EditionWindow(engine::Vector2Int size, const std::string& serverOptions = "");

    /// Starts the player on the package with these options beyond its size, and these variables of the environment
    /// ("LC_ALL=C ..."); signed in by the launch's token of "Ash", as on a desktop, or not. Once more after `Quit`,
    /// it starts the player afresh on the same package, data and server.
    void Start(const std::string& options, const std::string& environment, bool signedIn);

    /// Once the player has come to rest after the last input and nothing on the screen changes.
    void WaitUntilStill();
    /// What the player says lies on its screen now; empty before it says anything.
    boost::json::object Screen() const;
    /// The middle of the usable control of that name, the one of that index among those of the name; none while there
    /// is no such control where a tap reaches it.
    static std::optional<engine::Vector2> PointIn(const boost::json::object& screen, const std::string& name,
                                                  std::size_t index = 0);
    std::optional<engine::Vector2> PointOf(const std::string& name, std::size_t index = 0) const;
    /// The name of the control that the keys are on; empty when none.
    std::string Focused() const;

    /// Waits until the screen is still with the control on it; throws when it never comes.
    engine::Vector2 Await(const std::string& name, std::size_t index = 0);
    /// Clicks each control in turn, each once the screen is still with it on it.
    void Click(std::initializer_list<std::string> names);
    /// Moves the keys' focus onto the control as a person at a keyboard would, and presses Return on it: up or down
    /// towards its row, across on that row or when that moves nothing, Tab when neither moves, as in a form whose text
    /// field keeps the arrows, and a way back when a way led round in a circle.
    void PressByKeys(const std::string& name);
    /// The same without Return.
    void FocusByKeys(const std::string& name);

    /// From the lobby: creates a game of two seats, the second the computer's, which the server starts at once, and
    /// waits until its board's scene opens. Leaves pictures of the filled form and of the waiting room at these stages.
    void CreateGameAgainstTheComputer(const std::string& formStage, const std::string& waitingStage);

    /// Leaves a picture of the window named "<pictures>-<stage>.png".
    void Offer(const std::string& stage) const;
    /// Ends the player with SIGTERM, which must end it well, and holds its log free of lines that start so.
    void Quit(std::initializer_list<std::string_view> unwanted = {"[Error]", "[Exception]"});

    EditionServerProgram server;
    const TemporaryFolder package;
    const std::filesystem::path screenFile = package.Path() / "screen.json";
    VirtualDisplay display;
    std::optional<RunningProgram> player;
    /// How often the player had come to rest before the last input.
    int restsBeforeInput = 0;
    /// Starts the name of each picture.
    std::string pictures = "edition";
};

}  // namespace kvr::testing
