#include "settings/config/versioned_config.h"

#include "engine/base/log.h"

namespace kvr::settings {

VersionedConfig::VersionedConfig(const std::filesystem::path& directory, const std::filesystem::path& filename)
    : filepath(directory / filename) {}

VersionedConfig::VersionedConfig(std::string_view contents) {
    take(ConfigFile::FromFileContents(contents));
}

Text VersionedConfig::Get(std::string_view key) {
    updateConfig();
    const Text value = config.Get(key);
    return value == "" ? std::nullopt : value;
}

void VersionedConfig::updateConfig() {
    if (!filepath || cachedVersion == Version()) return;
    cachedVersion = Version();
    take(ConfigFile(*filepath));
}

void VersionedConfig::take(ConfigFile file) {
    config = std::move(file);
    if (!config.DuplicateReport().empty()) engine::Log::Warning(config.DuplicateReport());
}

}  // namespace kvr::settings
