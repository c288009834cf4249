#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types/type.h"

namespace kvr::core {

/// The members of a described enumeration, ascending as unsigned numbers: -1 comes after every other.
struct EnumTable {
    EnumTable(const engine::TypeInfo& type, std::string_view dottedName);

    std::optional<int> TryParse(std::string_view name) const;
    int Parse(std::string_view name) const;
    bool Contains(int value) const;
    int FromInt(int value) const;
    /// Throws `InvalidOperationException` for a value that is no member.
    std::size_t IndexOf(int value) const;
    std::string LocalizationKey(int value) const;
    std::string LocalizedName(int value) const;
    int Sum() const;

    std::string FullName;
    std::vector<std::string> Names;
    std::vector<int> IntValues;
};

/// The table of `T`. Its full name is the C++ one, unless a function `DottedName(T)` stands beside the enumeration.
template <class T>
struct EnumData : EnumTable {
    static const EnumData& Get() {
        static const EnumData data;
        return data;
    }

    std::vector<T> Values;

private:
    EnumData() : EnumTable(engine::TypeOf<T>(), dottedName()) {
        for (const int value : IntValues) Values.push_back(static_cast<T>(value));
    }

    static std::string_view dottedName() {
        if constexpr (requires { DottedName(T()); }) {
            return DottedName(T());
        } else {
            return engine::TypeOf<T>().fullName;
        }
    }
};

/// Between the values, names and numbers of an enumeration that has a `BOOST_DESCRIBE_ENUM`. Names match exactly.
namespace EnumUtil {

template <class T>
std::optional<T> TryParse(std::string_view name) {
    const std::optional<int> value = EnumData<T>::Get().TryParse(name);
    return value ? std::optional(static_cast<T>(*value)) : std::nullopt;
}

/// Throws `ArgumentException` for an unknown name.
template <class T>
T Parse(std::string_view name) {
    return static_cast<T>(EnumData<T>::Get().Parse(name));
}

template <class T>
T ParseOrDefault(std::string_view name, T defaultValue = T()) {
    return TryParse<T>(name).value_or(defaultValue);
}

template <class T>
std::optional<T> TryFromInt(int value) {
    return EnumData<T>::Get().Contains(value) ? std::optional(static_cast<T>(value)) : std::nullopt;
}

/// Throws `ArgumentException` for an unknown number.
template <class T>
T FromInt(int value) {
    return static_cast<T>(EnumData<T>::Get().FromInt(value));
}

template <class T>
T FromIntOrDefault(int value, T defaultValue) {
    return TryFromInt<T>(value).value_or(defaultValue);
}

template <class T>
const std::vector<std::string>& Names() {
    return EnumData<T>::Get().Names;
}

template <class T>
const std::vector<T>& Values() {
    return EnumData<T>::Get().Values;
}

template <class T>
const std::vector<int>& IntValues() {
    return EnumData<T>::Get().IntValues;
}

/// The sum of all members, so it is meant for single-bit flags.
template <class T>
int GetAllFlagsValue() {
    return EnumData<T>::Get().Sum();
}

// These throw `InvalidOperationException` for a value that is no member.

template <class T>
int IntValue(T value) {
    return IntValues<T>()[EnumData<T>::Get().IndexOf(static_cast<int>(value))];
}

template <class T>
const std::string& GetName(int value) {
    return Names<T>()[EnumData<T>::Get().IndexOf(value)];
}

template <class T>
const std::string& GetName(T value) {
    return GetName<T>(static_cast<int>(value));
}

/// "enum.<full name>.<member>"
template <class T>
std::string GetLocalizationKey(T value) {
    return EnumData<T>::Get().LocalizationKey(static_cast<int>(value));
}

template <class T>
std::string LocalizeValue(T value) {
    return EnumData<T>::Get().LocalizedName(static_cast<int>(value));
}

}  // namespace EnumUtil
}  // namespace kvr::core
