#pragma once

#include <string>
#include <typeinfo>

#include "settings/base/setting.h"

/// The preference and configuration definitions by their plain keys, which are case-sensitive and form one key space.
namespace kvr::settings::PrefsManager {

/// Called by the definitions' constructors. Throws `ArgumentException` for a key that is taken.
void AddConfig(const std::string& key, ISettingDefinition& config);

/// Null for a key that nobody registered.
ISettingDefinition* TryGetConfig(const std::string& key);

/// The untyped half of `GetConfig`.
[[noreturn]] void ThrowMismatch(const std::string& key, const std::type_info& wanted);

/// Throws for a key that nobody registered, and for a definition that is no `M`.
template <class M>
M& GetConfig(const std::string& key) {
    if (auto* config = dynamic_cast<M*>(TryGetConfig(key))) return *config;
    ThrowMismatch(key, typeid(M));
}

/// The current value; for a key that nobody registered, the zero of `T`.
template <class T>
T GetValue(const std::string& key) {
    return TryGetConfig(key) ? GetConfig<ISettingDefinitionOf<T>>(key).Setting()->Get() : T{};
}

}  // namespace kvr::settings::PrefsManager
