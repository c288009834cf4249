#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/scenes.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace kvr::testing {

/// The fixture edition's first scene: the menus' managers with the edition's match model and match provider.
inline constexpr const char* EditionMainScene = "EditionMain";

/// Says on the standard output "scene NAME" as each scene opens, so that a test that runs the program knows where the
/// app is. It belongs on an object that is kept.
class EditionSceneLog : public engine::Component {
public:
    static void Describe(engine::Type<EditionSceneLog>& type);

    void OnCreate() override;

private:
    void loaded(const std::string& scene, engine::LoadSceneMode mode);
};

/// Tells a test that runs the program where the player may tap: while a file is set, it writes there, whenever
/// that changes, the scene and the middle of each usable control where a tap reaches it, by name, as
/// {"scene": NAME, "controls": {NAME: [[x, y], ...], ...}, "still": BOOL, "reconnecting": BOOL}, in the order of
/// the controls' making and counted from the lower left of the screen. "still" holds while no message waits, no
/// command runs and no piece is under way; then "pieces" gives each piece of the board by entity id as
/// {"rect": [x, y, width, height], "pile": PILE, "name": NAME}, the pile named as the board's scene names its view
/// ("PlayerHand", "OpponentDiscard", "MarketRow", ...), the name only where the card is introduced, and each pile
/// that takes dropped pieces as {"rect": ..., "pile": PILE, "kind": "pile"}; "offered" gives
/// the ids of the pieces that the player may choose now. While the results show, "results" holds the scores shown,
/// {"player": TEXT, "opponent": TEXT}, and "mirror", the mirror's state in the mirror check's text. "asked" counts
/// the changes of the choice that the player is asked for, no choice counted as one, so that it moves once an answer
/// is taken. It belongs on an object that is kept.
///
/// When the environment names a folder in NECTRA_SCREENSHOTS, it also leaves there, once, "edition-flight.png", a
/// picture of the screen with a card half way along its path, once the dealt board has been still.
class EditionScreenWriter : public engine::Component {
public:
    static void Describe(engine::Type<EditionScreenWriter>& type);

    /// The file; none writes nothing.
    static void SetFile(std::optional<std::string> file);

    void OnFrame() override;
    void OnLateFrame() override;

private:
    std::string written;
    bool flightTaken = false;
    bool flightDue = false;
    /// The choice asked for now, and how many have been asked for (or none) in turn.
    const void* askedNode = nullptr;
    int asked = 0;
    /// The board has been still with its pieces once.
    bool dealt = false;
};

/// Signs the player in with the platform token of the command line, as a desktop launch of the platform hands it
/// over: once the app has started, the token's account, the lobby's session for the client that it names and the
/// platform's socket.
/// Says "signed in ACCOUNT" on the standard output once the session is open. Without a token it does nothing, and the
/// menus' own sign-in form stays the way in.
class EditionSignIn : public engine::Component {
public:
    static void Describe(engine::Type<EditionSignIn>& type);

    void OnStart() override;

    std::string client = "plon";

private:
    engine::Routine signIn();
};

/// What the player program takes beyond the app's own options.
struct EditionPlayerOptions {
    /// A PEM file of the one root that the online connections trust; without it, the system's.
    std::optional<std::string> authority;
    /// Where the `EditionScreenWriter` writes.
    std::optional<std::string> screenFile;
    /// The app's own command line, without the options above.
    std::vector<std::string> commandLine;
};

/// Takes "--authority FILE" and "--screen-file FILE" (or "--authority=FILE", ...) out of a command line; the rest is
/// left in order.
EditionPlayerOptions ParseEditionPlayerOptions(const std::vector<std::string>& commandLine);

/// Runs the product's app on the fixture edition: its types; after the package's assets, its scenes and assets and then
/// the app's own; the first scene "EditionMain"; and the authority's root as the trust of every online connection. The
/// app's own options
/// (`--package`, `--token`, `--data-dir`, ...) work as ever. Answers the exit status of the app, or 2 when the
/// authority's file cannot be read.
int LaunchEditionPlayer(const std::vector<std::string>& commandLine);

}  // namespace kvr::testing
