/*
 * Holds the one configuration that definitions read, and registers each definition under its key.
 * `InitializeDefaultConfig` has to run first, because every definition copies the shared pointer
 * as it is constructed.
 */
#include "settings/config/config_definition.h"

#include "core/text/strings.h"
#include "engine/base/exceptions.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "settings/base/prefs_manager.h"

namespace kvr::settings {

using namespace engine;

namespace {

struct Defaults {
    std::shared_ptr<IVersionedConfig> defaultConfig;
};

// The pack lets both overloads share this check. A later call only logs, and its source is not
// read.
void initializeOnce(const auto&... source) {
    auto& config = Global<Defaults>::Get().defaultConfig;
    if (config) {
        Log::Info("Default Config already set.");
    } else {
        config = std::make_shared<VersionedConfig>(source...);
    }
}

// Outside development builds and the editor an empty key passes and is registered like another, so
// a second one fails as taken.
void assertValidKey(const std::string& key) {
    if (!key.empty()) return;
    if (Application::IsDevelopmentBuild() || Application::IsEditor()) throw ArgumentException("Key cannot be empty.");
}

}  // namespace

void ConfigDefinition::InitializeDefaultConfig(const std::filesystem::path& directory,
                                               const std::filesystem::path& filename) {
    initializeOnce(directory, filename);
}

void ConfigDefinition::InitializeDefaultConfig(std::string_view contents) {
    initializeOnce(contents);
}

ConfigDefinition::ConfigDefinition(std::string key)
    : config(Global<Defaults>::Get().defaultConfig), key(std::move(key)) {
    if (!config) throw ArgumentNullException();
    // `Key()` reads the member; plain `key` would name the parameter here, which has been moved
    // from. Registration comes last, so a failed check leaves no entry behind.
    assertValidKey(Key());
    PrefsManager::AddConfig(Key(), *this);
}

// `Convert` is a plain function pointer, so the lambda cannot capture anything.
BoolConfigDefinition::BoolConfigDefinition(std::string key, bool defaultValue)
    : ConfigDefinitionOf(std::move(key), defaultValue,
                         [](const std::string& stored) { return core::Strings::TryParseBool(stored); }) {}

IntConfigDefinition::IntConfigDefinition(std::string key, int defaultValue)
    : ConfigDefinitionOf(std::move(key), defaultValue,
                         [](const std::string& stored) { return core::Strings::TryParseInt(stored); }) {}

// The explicit `Text` gives the nested optional that `Convert` returns: the outer one says that
// the text was accepted, the inner one is the value.
StringConfigDefinition::StringConfigDefinition(std::string key, Text defaultValue)
    : ConfigDefinitionOf(std::move(key), std::move(defaultValue),
                         [](const std::string& stored) { return std::make_optional(Text(stored)); }) {}

}  // namespace kvr::settings
