#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/device.h"
#include "engine/maths/vector.h"

namespace kvr::engine {

/// The program's command line, which stands in for the device.
struct LaunchOptions {
    static constexpr Vector2Int DefaultSize{1280, 720};

    /// `commandLine` begins with the program's name. Throws `ArgumentException` with a message for the user.
    static LaunchOptions Parse(const std::vector<std::string>& commandLine);

    /// The given folders, or else those of the user's XDG directories and the package that holds the program.
    /// Throws `DirectoryNotFoundException` when there is no package.
    DeviceFolders Folders() const;

    /// The value of "-t" or "--token", which the app reads itself; none without it. Other words are ignored.
    static std::optional<std::string> Token(const std::vector<std::string>& commandLine);

    std::filesystem::path dataDir;
    std::filesystem::path package;
    /// The window's size at first, and then its mode. None: the mode that the app last chose, or else a window of
    /// `DefaultSize`.
    std::optional<Vector2Int> size;
    std::optional<float> dpi;
    RuntimePlatform platform = RuntimePlatform::Linux;
    std::optional<std::string> scene;
    std::optional<std::string> deepLink;
    /// The app runs without a window.
    bool batchMode = false;
    /// Present when the user asked for it, in place of running.
    std::optional<std::string> help;
};

}  // namespace kvr::engine
