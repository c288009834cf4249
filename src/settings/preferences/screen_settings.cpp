#include "settings/preferences/screen_settings.h"

namespace kvr::settings {

using core::ScreenResolution;

namespace {

constexpr const char* WidthSuffix = ".x";
constexpr const char* HeightSuffix = ".y";
constexpr const char* ResolutionSuffix = ".resolution";
constexpr const char* WindowedSuffix = ".windowed";

}  // namespace

ScreenResolutionPrefDefinition::ScreenResolutionPrefDefinition(std::string key, bool isAccountSetting,
                                                               ScreenResolution defaultValue)
    : PrefDefinitionOf(std::move(key), isAccountSetting, defaultValue, nullptr) {}

ScreenResolutionPrefDefinition ScreenResolutionPrefDefinition::UserPref(std::string key,
                                                                        ScreenResolution defaultValue) {
    return {std::move(key), true, defaultValue};
}

ScreenResolutionPrefDefinition ScreenResolutionPrefDefinition::SystemPref(std::string key,
                                                                          ScreenResolution defaultValue) {
    return {std::move(key), false, defaultValue};
}

std::optional<ScreenResolution> ScreenResolutionPrefDefinition::TryGet(const std::string& key) {
    const auto width = PrefStorage::TryGetInt(key + WidthSuffix);
    const auto height = PrefStorage::TryGetInt(key + HeightSuffix);
    if (!width || !height) return std::nullopt;
    return ScreenResolution(*width, *height);
}

void ScreenResolutionPrefDefinition::Store(const std::string& key, const ScreenResolution& resolution) {
    PrefStorage::SetInt(key + WidthSuffix, resolution.Width);
    PrefStorage::SetInt(key + HeightSuffix, resolution.Height);
}

void ScreenResolutionPrefDefinition::DeleteKey(const std::string& key) {
    PrefStorage::DeleteKey(key + WidthSuffix);
    PrefStorage::DeleteKey(key + HeightSuffix);
}

std::shared_ptr<StoredSetting<ScreenResolution>> ScreenResolutionPrefDefinition::createSetting() const {
    const PrefEncoding<ScreenResolution> encoding{TryGet, Store, DeleteKey};
    if (!IsAccountSetting()) return std::make_shared<PrefSetting<ScreenResolution>>(Key(), Default(), encoding);
    return std::make_shared<AccountPrefSetting<ScreenResolution>>(Key(), Default(), encoding,
                                                                  std::make_shared<AccountPrefFormatter>());
}

ScreenPrefsDefinition::ScreenPrefsDefinition() : ScreenPrefsDefinition({ScreenResolution::Native(), false}) {}

ScreenPrefsDefinition::ScreenPrefsDefinition(ScreenSettings defaultValue)
    : PrefDefinitionOf(KEY, false, defaultValue, nullptr) {}

std::optional<ScreenSettings> ScreenPrefsDefinition::TryGet(const std::string& key) {
    const auto resolution = ScreenResolutionPrefDefinition::TryGet(key + ResolutionSuffix);
    const auto windowed = PrefStorage::TryGetBool(key + WindowedSuffix);
    if (!resolution || !windowed) return std::nullopt;
    return ScreenSettings{*resolution, *windowed};
}

void ScreenPrefsDefinition::Store(const std::string& key, const ScreenSettings& settings) {
    ScreenResolutionPrefDefinition::Store(key + ResolutionSuffix, settings.Resolution);
    PrefStorage::SetBool(key + WindowedSuffix, settings.IsWindowed);
}

void ScreenPrefsDefinition::DeleteKey(const std::string& key) {
    ScreenResolutionPrefDefinition::DeleteKey(key + ResolutionSuffix);
    PrefStorage::DeleteKey(key + WindowedSuffix);
}

std::shared_ptr<StoredSetting<ScreenSettings>> ScreenPrefsDefinition::createSetting() const {
    return std::make_shared<PrefSetting<ScreenSettings>>(Key(), Default(),
                                                         PrefEncoding<ScreenSettings>{TryGet, Store, DeleteKey});
}

}  // namespace kvr::settings
