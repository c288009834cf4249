/*
 * Turns the command line into launch choices, and those choices into absolute folders. Parse and
 * Token both prepare the words with argumentsOf and give them to CLI11; Parse declares the full
 * set of options and refuses other words, while Token declares one option and passes over the
 * rest. Folders works on a parsed object and is the part that consults the environment and the
 * disk, so its failures come apart from those of parsing, as another exception.
 */
#include "engine/launch_options.h"

#include <fmt/core.h>
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <sstream>

#include "engine/base/exceptions.h"
#include "engine/device/application.h"

namespace kvr::engine {
namespace {

namespace fs = std::filesystem;

Vector2Int parseSize(const std::string& text) {
    constexpr Vector2Int Smallest{160, 160};
    constexpr Vector2Int Largest{8192, 8192};
    std::istringstream reader(text);
    Vector2Int size{0};
    char separator = 0;
    reader >> size.x >> separator >> size.y;
    // Reaching the end shows that nothing follows the height: "1280x720p" stops at the p and is
    // refused. A missing part leaves its zero, which fails the separator or the range test.
    // Clamping alters a size exactly when a side is out of range, as 100x720 would become 160x720.
    if (!reader.eof() || separator != 'x' || glm::clamp(size, Smallest, Largest) != size) {
        throw CLI::ValidationError("--size",
                                   fmt::format("expected WxH with sides from {} to {}", Smallest.x, Largest.x));
    }
    return size;
}

// CLI11 takes an empty answer as approval and other text as the error to report.
std::string requireLink(const std::string& text) {
    return text.find("://") == std::string::npos ? "'" + text + "' is neither an option nor a link" : "";
}

// The options write straight into `options` while CLI11 parses, so it must outlive `app`'s
// parsing.
void declareOptions(CLI::App& app, LaunchOptions& options) {
    app.add_option("--data-dir", options.dataDir, "Keep everything that the app writes in this folder")
        ->option_text("DIR");
    app.add_option("--package", options.package, "The folder that holds the app's \"assets\"")->option_text("DIR");
    app.add_option_function<std::string>(
           "--size", [&](const std::string& text) { options.size = parseSize(text); },
           "The window's size, in place of the display mode that the app chose last (at first 1280x720)")
        ->option_text("WxH");
    app.add_option("--dpi", options.dpi, "The screen's density; up to 6.5 inches across is a phone")
        ->check(CLI::Range(0.0, 2000.0))
        ->option_text("N");
    app.add_option_function<std::string>(
           "--platform",
           [&](const std::string& name) {
               // The membership check runs before this, so a name other than "android" can only be
               // "linux".
               options.platform = name == "android" ? RuntimePlatform::Android : RuntimePlatform::Linux;
           },
           "On android the app is mobile, and the mouse is a finger")
        ->check(CLI::IsMember({"linux", "android"}))
        ->option_text("linux|android");
    app.add_option("--scene", options.scene, "The first scene")->option_text("NAME");
    app.add_option("link", options.deepLink, "A link to hand to the app")->check(requireLink);

    app.add_flag("--batchmode", options.batchMode, "Batch mode");
    // The app reads this one from the command line itself.
    app.add_option("-t,--token", "Credential token from the platform")->option_text("TOKEN");
}

/// Without the program's name and last to first, as CLI11 takes them.
std::vector<std::string> argumentsOf(const std::vector<std::string>& commandLine) {
    std::vector<std::string> arguments(commandLine.rbegin(), commandLine.rend());
    // Reversal has put the program's name last: {nectra, --dpi, 400} is now {400, --dpi, nectra},
    // and one pop removes it.
    if (!arguments.empty()) arguments.pop_back();
    for (std::string& argument : arguments) {
        // CLI11 reads one dash as a short option, so "-token" would mean "-t" with the value
        // "oken".
        if (argument == "-batchmode" || argument == "-token") argument.insert(0, "-");
    }
    return arguments;
}

fs::path absoluteFolder(const fs::path& folder) {
    // The added empty part ends the path in a slash, which is what `parent_path` then takes off;
    // without it the last folder would be lost. "data", "data/" and "data/." thus give the same
    // result.
    return (fs::absolute(folder) / "").lexically_normal().parent_path();
}

fs::path userFolder(const char* variable, const char* belowHome) {
    // A relative or empty variable counts as unset. With HOME=/home/u and no XDG_CACHE_HOME, the
    // cache is /home/u/.cache/nectra.
    if (const char* base = std::getenv(variable); base && *base == '/') return absoluteFolder(base) / "nectra";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw DirectoryNotFoundException("HOME is not set; name a folder with --data-dir.");
    return absoluteFolder(home) / belowHome / "nectra";
}

fs::path packageAroundProgram() {
    // For /opt/app/bin/nectra this tries /opt/app/bin, /opt/app, /opt and then the root, which has
    // no relative part and ends the loop. The nearest match wins.
    for (fs::path folder = fs::read_symlink("/proc/self/exe"); folder.has_relative_path();) {
        folder = folder.parent_path();
        if (fs::is_directory(folder / "assets")) return folder;
    }
    throw DirectoryNotFoundException(
        "There is no \"assets\" folder above the program; name its parent with --package.");
}

}  // namespace

LaunchOptions LaunchOptions::Parse(const std::vector<std::string>& commandLine) {
    LaunchOptions options;
    CLI::App app(std::string(Application::ProductName), "nectra");
    declareOptions(app, options);
    try {
        app.parse(argumentsOf(commandLine));
    } catch (const CLI::CallForHelp&) {
        // A call for help is itself a ParseError, so it has to be caught first, or it would be
        // reported as a wrong command line.
        options.help = app.help();
    } catch (const CLI::ParseError& error) {
        throw ArgumentException(fmt::format("{} (see --help)", error.what()));
    }
    return options;
}

std::optional<std::string> LaunchOptions::Token(const std::vector<std::string>& commandLine) {
    std::optional<std::string> token;
    CLI::App app;
    app.allow_extras();
    app.add_option("-t,--token", token, "Credential Token from Platform");
    try {
        app.parse(argumentsOf(commandLine));
    } catch (const CLI::ParseError&) {
        // A "-t" without its value ends here, and so does a request for help: both count as no
        // token.
        return std::nullopt;
    }
    return token;
}

DeviceFolders LaunchOptions::Folders() const {
    const fs::path packageFolder = package.empty() ? packageAroundProgram() : absoluteFolder(package);
    if (!fs::is_directory(packageFolder / "assets")) {
        throw DirectoryNotFoundException(fmt::format("There is no \"assets\" folder in {}.", packageFolder.string()));
    }
    if (dataDir.empty()) {
        return {.package = packageFolder,
                .persistentData = userFolder("XDG_DATA_HOME", ".local/share"),
                .temporaryCache = userFolder("XDG_CACHE_HOME", ".cache"),
                .preferences = userFolder("XDG_CONFIG_HOME", ".config")};
    }
    // One given folder replaces all three of the user's, and HOME is then not needed. /tmp/k holds
    // data and preferences together, with the cache in /tmp/k/cache.
    const fs::path data = absoluteFolder(dataDir);
    return {.package = packageFolder, .persistentData = data, .temporaryCache = data / "cache", .preferences = data};
}

}  // namespace kvr::engine
