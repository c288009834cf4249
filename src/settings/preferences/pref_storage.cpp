#include "settings/preferences/pref_storage.h"

#include "core/platform/player_prefs.h"

namespace kvr::settings {

namespace store = core::KVRPlayerPrefs;

namespace PrefStorage {

std::optional<bool> TryGetBool(const std::string& key) {
    const std::optional<int> number = TryGetInt(key);
    return number ? std::optional(*number != 0) : std::nullopt;
}

std::optional<int> TryGetInt(const std::string& key) {
    return store::HasKey(key) ? std::optional(store::GetInt(key, 0)) : std::nullopt;
}

std::optional<float> TryGetFloat(const std::string& key) {
    return store::HasKey(key) ? std::optional(store::GetFloat(key, 0)) : std::nullopt;
}

std::optional<std::string> TryGetString(const std::string& key) {
    return store::HasKey(key) ? std::optional(store::GetString(key, "")) : std::nullopt;
}

void SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

void SetInt(const std::string& key, int value) {
    store::SetInt(key, value);
    store::Save();
}

void SetFloat(const std::string& key, float value) {
    store::SetFloat(key, value);
    store::Save();
}

void SetString(const std::string& key, const std::string& value) {
    store::SetString(key, value);
    store::Save();
}

void DeleteKey(const std::string& key) {
    store::DeleteKey(key);
    store::Save();
}

}  // namespace PrefStorage

template <>
PrefEncoding<bool> PrefEncoding<bool>::Standard() {
    return {PrefStorage::TryGetBool, PrefStorage::SetBool};
}

template <>
PrefEncoding<int> PrefEncoding<int>::Standard() {
    return {PrefStorage::TryGetInt, PrefStorage::SetInt};
}

template <>
PrefEncoding<float> PrefEncoding<float>::Standard() {
    return {PrefStorage::TryGetFloat, PrefStorage::SetFloat};
}

template <>
PrefEncoding<Text> PrefEncoding<Text>::Standard() {
    const auto load = [](const std::string& key) {
        const Text text = PrefStorage::TryGetString(key);
        return text ? std::make_optional(text) : std::nullopt;
    };
    // The store has no entry for an absent text.
    return {load, [](const std::string& key, const Text& text) { PrefStorage::SetString(key, text.value_or("")); }};
}

}  // namespace kvr::settings
