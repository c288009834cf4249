#include "app/preferences/multi_config.h"

#include <fmt/core.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/files/files.h"

namespace kvr::app::MultiConfig {

using namespace engine;

namespace {

constexpr std::array Folders{"assets/bin/Data", "assets"};

std::string addressIn(const char* folder) {
    return fmt::format("jar:file://{}!/{}/{}", Application::PackagePath().string(), folder, FileName);
}

bool mayBeThere(const std::string& address) {
    std::error_code unknown;
    const auto path = Files::LocalPathOf(address);
    return !path || std::filesystem::exists(*path, unknown) || unknown;
}

std::optional<std::string> read(const std::string& source, std::string& report) {
    try {
        return Files::ReadAddress(source);
    } catch (const IOException& error) {
        report += fmt::format("Error received when attempting to get config from the path {} Error: {}\n", source,
                              error.Message());
        return std::nullopt;
    }
}

std::optional<std::string> readPackagedFile() {
    // An install has the file in one of the folders. Those without it are passed over at first: the exception of
    // reading one would wake the program's unwinding tables in every launch.
    std::string unreported;
    for (const char* folder : Folders) {
        const auto source = addressIn(folder);
        if (!mayBeThere(source)) continue;
        if (auto text = read(source, unreported)) return text;
    }
    std::string report;
    for (const char* folder : Folders) {
        if (auto text = read(addressIn(folder), report)) return text;
    }
    Log::Error(report);
    return std::nullopt;
}

/// A write waits for the disk, which most launches can spare themselves.
void replaceIfDifferent(const std::filesystem::path& target, const std::string& text) {
    if (!std::filesystem::exists(target) || Files::ReadAll(target) != text) Files::WriteAtomically(target, text);
}

}  // namespace

std::filesystem::path GetDirectory() {
    const std::filesystem::path& folder = Application::PersistentDataPath();
    if (const auto text = readPackagedFile()) Log::Guard([&] { replaceIfDifferent(folder / FileName, *text); });
    return folder;
}

}  // namespace kvr::app::MultiConfig
