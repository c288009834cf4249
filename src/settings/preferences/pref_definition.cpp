#include "settings/preferences/pref_definition.h"

#include "engine/base/exceptions.h"
#include "settings/base/prefs_manager.h"

namespace kvr::settings {

PrefDefinition::PrefDefinition(std::string key, bool isAccountSetting, SettingPtr<Text> namespaceSetting)
    : namespaceSetting(std::move(namespaceSetting)), key(std::move(key)), isAccountSetting(isAccountSetting) {
    if (Key().empty()) throw engine::ArgumentException("Key cannot be empty.");
    PrefsManager::AddConfig(Key(), *this);
}

template class SimplePrefDefinition<bool>;
template class SimplePrefDefinition<int>;
template class SimplePrefDefinition<float>;
template class SimplePrefDefinition<Text>;

}  // namespace kvr::settings
