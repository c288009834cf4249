#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/models/versioned_model.h"
#include "settings/config/config_file.h"

namespace kvr::settings {

class IVersionedConfig : public virtual core::IVersionedModel {
public:
    /// None for a key that is absent or has an empty value.
    virtual Text Get(std::string_view key) = 0;
};

/// A configuration file that is read at the first look-up, and again at the first one after a reported change.
/// Repeated keys are logged as a warning.
class VersionedConfig final : public core::VersionedModel, public IVersionedConfig {
public:
    VersionedConfig(const std::filesystem::path& directory, const std::filesystem::path& filename);
    /// A fixed text, never read again.
    explicit VersionedConfig(std::string_view contents);

    Text Get(std::string_view key) override;
    void handleFileChange() { markDirty(); }

private:
    void updateConfig();
    void take(ConfigFile file);

    std::optional<std::filesystem::path> filepath;
    std::uint64_t cachedVersion = 0;
    ConfigFile config;
};

}  // namespace kvr::settings
