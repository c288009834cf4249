/*
 * Keeps one process-wide map from key to definition, which `AddConfig` fills and `TryGetConfig`
 * reads. It refers to the definitions without building their settings.
 */
#include "settings/base/prefs_manager.h"

#include <fmt/core.h>

#include <unordered_map>

#include "engine/base/exceptions.h"
#include "engine/base/global.h"
#include "engine/base/type_names.h"

namespace kvr::settings::PrefsManager {

using namespace engine;

namespace {

struct Registry {
    std::unordered_map<std::string, Ref<ISettingDefinition>> configDefinitionMap;
};

}  // namespace

void AddConfig(const std::string& key, ISettingDefinition& config) {
    // Indexing creates an empty entry for a new key, so the test below looks at the reference and
    // not at whether the key is present.
    Ref<ISettingDefinition>& entry = Global<Registry>::Get().configDefinitionMap[key];
    if (entry) throw ArgumentException("An item with the same key has already been added. Key: " + key);
    entry = config;
}

ISettingDefinition* TryGetConfig(const std::string& key) {
    const auto& definitions = Global<Registry>::Get().configDefinitionMap;
    const auto found = definitions.find(key);
    return found == definitions.end() ? nullptr : found->second.Get();
}

// Runs after a failed cast, which a null pointer causes as well; the second lookup tells an
// unknown key from a wrong type.
void ThrowMismatch(const std::string& key, const std::type_info& wanted) {
    if (!TryGetConfig(key)) throw Exception("No pref found for key:" + key);
    throw InvalidCastException(fmt::format("The definition of {} is no {}.", key, DottedNameOf(wanted)));
}

}  // namespace kvr::settings::PrefsManager
