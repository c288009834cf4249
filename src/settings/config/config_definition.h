#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "settings/config/config_setting.h"
#include "settings/config/versioned_config.h"

namespace kvr::settings {

/// Names one value of the configuration file, and is known to `PrefsManager` by its key for as long as it exists.
class ConfigDefinition : public virtual ISettingDefinition {
public:
    /// Sets the configuration that all definitions read; it comes before the first of them. Only the first call counts.
    static void InitializeDefaultConfig(const std::filesystem::path& directory, const std::filesystem::path& filename);
    static void InitializeDefaultConfig(std::string_view contents);

    const std::string& Key() const { return key; }

protected:
    /// Throws `ArgumentNullException` before `InitializeDefaultConfig`, and `ArgumentException` for a key that is
    /// taken or, in a development build, empty.
    explicit ConfigDefinition(std::string key);

    const std::shared_ptr<IVersionedConfig> config;

private:
    std::string key;
};

/// A definition that also serves as its setting. A text that is absent, empty or refused by `convert` gives the
/// default.
template <class T>
class ConfigDefinitionOf : public ConfigDefinition,
                           public ISettingDefinitionOf<T>,
                           public ISessionWritableSettingOf<T> {
public:
    const T& Default() const { return defaultValue; }

    SettingPtr<T> Setting() const final { return get(); }
    T Get() const final { return get()->Get(); }
    void SetWithoutSave(T value) final { get()->SetWithoutSave(std::move(value)); }
    void DeleteWithoutSave() final { get()->DeleteWithoutSave(); }
    std::uint64_t Version() final { return get()->Version(); }

protected:
    using Convert = std::optional<T> (*)(const std::string& stored);

    ConfigDefinitionOf(std::string key, T defaultValue, Convert convert)
        : ConfigDefinition(std::move(key)), defaultValue(std::move(defaultValue)), convert(convert) {}

private:
    const std::shared_ptr<ConfigSetting<T>>& get() const {
        if (!setting) setting = createSetting();
        return setting;
    }

    std::shared_ptr<ConfigSetting<T>> createSetting() const {
        return std::make_shared<ConfigSetting<T>>(defaultValue, [config = config, key = Key(), convert = convert] {
            const Text stored = config->Get(key);
            return stored ? convert(*stored) : std::nullopt;
        });
    }

    T defaultValue;
    Convert convert;
    mutable std::shared_ptr<ConfigSetting<T>> setting;
};

/// "True" or "False", in any case.
class BoolConfigDefinition final : public ConfigDefinitionOf<bool> {
public:
    BoolConfigDefinition(std::string key, bool defaultValue);
};

/// Decimal digits with an optional sign, within 32 bits.
class IntConfigDefinition final : public ConfigDefinitionOf<int> {
public:
    IntConfigDefinition(std::string key, int defaultValue);
};

class StringConfigDefinition final : public ConfigDefinitionOf<Text> {
public:
    StringConfigDefinition(std::string key, Text defaultValue);
};

}  // namespace kvr::settings
