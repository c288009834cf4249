#pragma once

#include <memory>
#include <string>
#include <utility>

#include "settings/preferences/simple_settings.h"

namespace kvr::settings {

/// Names one device preference, and is known to `PrefsManager` by its plain key for as long as it exists.
class PrefDefinition : public virtual ISettingDefinition {
public:
    const std::string& Key() const { return key; }
    /// Stored for each account, not once for the device.
    bool IsAccountSetting() const { return isAccountSetting; }

protected:
    /// Throws `ArgumentException` for a key that is empty or taken.
    PrefDefinition(std::string key, bool isAccountSetting, SettingPtr<Text> namespaceSetting);

    /// May be null; account settings ignore it.
    const SettingPtr<Text> namespaceSetting;

private:
    std::string key;
    bool isAccountSetting;
};

template <class T>
class PrefDefinitionOf : public PrefDefinition, public StoredSettingDefinition<T> {
protected:
    PrefDefinitionOf(std::string key, bool isAccountSetting, T defaultValue, SettingPtr<Text> namespaceSetting)
        : PrefDefinition(std::move(key), isAccountSetting, std::move(namespaceSetting)),
          StoredSettingDefinition<T>(std::move(defaultValue)) {}
};

/// A preference in its type's standard encoding. Definitions are members of a table that is a `Global`:
///
///     BoolPrefDefinition Muted = BoolPrefDefinition::SystemPref("muted", false, SettingNamespace.Setting());
///     Muted.Set(!Muted.Get());
template <class T>
class SimplePrefDefinition final : public PrefDefinitionOf<T> {
public:
    SimplePrefDefinition(std::string key, bool isAccountSetting, T defaultValue, SettingPtr<Text> namespaceSetting)
        : PrefDefinitionOf<T>(std::move(key), isAccountSetting, std::move(defaultValue), std::move(namespaceSetting)) {}

    static SimplePrefDefinition UserPref(std::string key, T defaultValue, SettingPtr<Text> namespaceSetting = nullptr) {
        return {std::move(key), true, std::move(defaultValue), std::move(namespaceSetting)};
    }

    static SimplePrefDefinition SystemPref(std::string key, T defaultValue,
                                           SettingPtr<Text> namespaceSetting = nullptr) {
        return {std::move(key), false, std::move(defaultValue), std::move(namespaceSetting)};
    }

private:
    std::shared_ptr<StoredSetting<T>> createSetting() const override {
        if (this->IsAccountSetting()) return SimpleSettings::CreateAccount(this->Key(), this->Default());
        return SimpleSettings::CreateSystem(this->Key(), this->Default(), this->namespaceSetting);
    }
};

using BoolPrefDefinition = SimplePrefDefinition<bool>;
using IntPrefDefinition = SimplePrefDefinition<int>;
using FloatPrefDefinition = SimplePrefDefinition<float>;
using StringPrefDefinition = SimplePrefDefinition<Text>;
template <class Enum>
using EnumPrefDefinition = SimplePrefDefinition<Enum>;

extern template class SimplePrefDefinition<bool>;
extern template class SimplePrefDefinition<int>;
extern template class SimplePrefDefinition<float>;
extern template class SimplePrefDefinition<Text>;

}  // namespace kvr::settings
