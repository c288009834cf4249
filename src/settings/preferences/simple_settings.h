#pragma once

#include <memory>
#include <string>
#include <utility>

#include "settings/preferences/pref_setting.h"

/// Builds the preference settings of flags, numbers, texts and enumerations.
namespace kvr::settings::SimpleSettings {

/// The formatter that new account settings get: the one set here, else a component that the service locator finds.
std::shared_ptr<IAccountPrefFormatter> AccountPrefFormatter();
void SetAccountPrefFormatter(std::shared_ptr<IAccountPrefFormatter> formatter);

template <class T>
std::shared_ptr<PrefSetting<T>> CreateSystem(std::string key, T defaultValue,
                                             SettingPtr<Text> namespaceSetting = nullptr) {
    return std::make_shared<PrefSetting<T>>(std::move(key), std::move(defaultValue), PrefEncoding<T>::Standard(),
                                            std::move(namespaceSetting));
}

template <class T>
std::shared_ptr<PrefSetting<T>> CreateAccount(std::string key, T defaultValue) {
    return std::make_shared<AccountPrefSetting<T>>(std::move(key), std::move(defaultValue), PrefEncoding<T>::Standard(),
                                                   AccountPrefFormatter());
}

}  // namespace kvr::settings::SimpleSettings
