#include "app/preferences/multi_config.h"

#include <fmt/core.h>

#include <optional>
#include <string>

#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/files/files.h"

namespace kvr::app::MultiConfig {

using namespace engine;

namespace {

std::optional<std::string> readPackagedFile() {
    std::string report;
    for (const char* folder : {"assets/bin/Data", "assets"}) {
        const auto source = fmt::format("jar:file://{}!/{}/{}", Application::PackagePath().string(), folder, FileName);
        try {
            return Files::ReadAddress(source);
        } catch (const IOException& error) {
            report += fmt::format("Error received when attempting to get config from the path {} Error: {}\n", source,
                                  error.Message());
        }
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
