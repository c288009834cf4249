#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/platform/screen_resolution.h"
#include "settings/preferences/pref_definition.h"

namespace kvr::settings {

struct ScreenSettings {
    bool operator==(const ScreenSettings&) const = default;

    core::ScreenResolution Resolution;
    bool IsWindowed = false;
};

/// A resolution, stored as "<key>.x" and "<key>.y"; with either missing, the default applies.
class ScreenResolutionPrefDefinition final : public PrefDefinitionOf<core::ScreenResolution> {
public:
    ScreenResolutionPrefDefinition(std::string key, bool isAccountSetting, core::ScreenResolution defaultValue);

    static ScreenResolutionPrefDefinition UserPref(std::string key, core::ScreenResolution defaultValue);
    static ScreenResolutionPrefDefinition SystemPref(std::string key, core::ScreenResolution defaultValue);

    static std::optional<core::ScreenResolution> TryGet(const std::string& key);
    static void Store(const std::string& key, const core::ScreenResolution& resolution);
    static void DeleteKey(const std::string& key);

private:
    std::shared_ptr<StoredSetting<core::ScreenResolution>> createSetting() const override;
};

/// The device's screen mode, stored as "<key>.resolution" and "<key>.windowed"; a half-written one counts as absent.
/// There is one screen, so it has no namespace.
class ScreenPrefsDefinition final : public PrefDefinitionOf<ScreenSettings> {
public:
    static constexpr const char* KEY = "video.screen";

    /// With the display's native resolution in full screen as the default.
    ScreenPrefsDefinition();
    explicit ScreenPrefsDefinition(ScreenSettings defaultValue);

    static std::optional<ScreenSettings> TryGet(const std::string& key);
    static void Store(const std::string& key, const ScreenSettings& settings);
    static void DeleteKey(const std::string& key);

private:
    std::shared_ptr<StoredSetting<ScreenSettings>> createSetting() const override;
};

}  // namespace kvr::settings
