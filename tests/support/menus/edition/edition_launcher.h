#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scenes.h"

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

/// What the player program takes beyond the app's own options.
struct EditionPlayerOptions {
    /// A PEM file of the one root that the online connections trust; without it, the system's.
    std::optional<std::string> authority;
    /// The app's own command line, without the options above.
    std::vector<std::string> commandLine;
};

/// Takes "--authority FILE" (or "--authority=FILE") out of a command line; the rest is left in order.
EditionPlayerOptions ParseEditionPlayerOptions(const std::vector<std::string>& commandLine);

/// Runs the product's app on the fixture edition: its types; after the package's assets, its scenes and assets and then
/// the app's own; the first scene "EditionMain"; and the authority's root as the trust of every online connection. The
/// app's own options
/// (`--package`, `--token`, `--data-dir`, ...) work as ever. Answers the exit status of the app, or 2 when the
/// authority's file cannot be read.
int LaunchEditionPlayer(const std::vector<std::string>& commandLine);

}  // namespace kvr::testing
