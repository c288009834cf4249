#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/types/enum_util.h"
#include "engine/base/exceptions.h"
#include "settings/base/setting.h"

namespace kvr::settings {

/// Typed access to the device's preference store. Every write and delete saves the whole store at once.
/// A key that was written with another type reads as zero, or as the empty text.
namespace PrefStorage {

std::optional<bool> TryGetBool(const std::string& key);
std::optional<int> TryGetInt(const std::string& key);
std::optional<float> TryGetFloat(const std::string& key);
std::optional<std::string> TryGetString(const std::string& key);

void SetBool(const std::string& key, bool value);
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);

}  // namespace PrefStorage

/// How the values of one type are kept under a key.
template <class T>
struct PrefEncoding {
    /// The encoding of a flag, a number or a text. An enumeration is kept as its number, and a number that is none of
    /// its values counts as absent.
    static PrefEncoding Standard();

    std::function<std::optional<T>(const std::string& key)> load;
    std::function<void(const std::string& key, const T& value)> store;
    std::function<void(const std::string& key)> deleteKey = PrefStorage::DeleteKey;
};

template <>
PrefEncoding<bool> PrefEncoding<bool>::Standard();
template <>
PrefEncoding<int> PrefEncoding<int>::Standard();
template <>
PrefEncoding<float> PrefEncoding<float>::Standard();
template <>
PrefEncoding<Text> PrefEncoding<Text>::Standard();

template <class T>
PrefEncoding<T> PrefEncoding<T>::Standard() {
    static_assert(std::is_enum_v<T>, "This type needs an encoding of its own.");
    const auto tryGetEnum = [](const std::string& key) {
        const std::optional<int> number = PrefStorage::TryGetInt(key);
        return number ? core::EnumUtil::TryFromInt<T>(*number) : std::nullopt;
    };
    const auto setEnum = [](const std::string& key, T value) {
        const auto number = +static_cast<std::underlying_type_t<T>>(value);
        if (!std::in_range<int>(number))
            throw engine::OverflowException("The value of " + key + " does not fit an int.");
        PrefStorage::SetInt(key, static_cast<int>(number));
    };
    return {tryGetEnum, setEnum};
}

}  // namespace kvr::settings
