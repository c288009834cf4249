#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kvr::engine {

/// What the engine needs to know of the app that it runs.
struct AppDefinition {
    std::string firstScene;
    /// Runs once the engine is up, before the first scene; a program may set its own process-wide settings here.
    std::function<void()> registerTypes;
    /// Folders of assets of the app's own, searched after the package's, the first of them first.
    std::vector<std::filesystem::path> assetFolders = {};
};

/// Adds the package's assets folder and then the app's own asset folders, each searched after those before it.
void AddAssetFolders(const AppDefinition& app, const std::filesystem::path& packageAssets);

/// Runs the app in a window until it quits, and answers the process's exit status: 0, or 1 when it could not start,
/// or 2 for a wrong command line. Closing the window, SIGINT and SIGTERM all ask it to quit.
int Launch(const AppDefinition& app, const std::vector<std::string>& commandLine);

}  // namespace kvr::engine
