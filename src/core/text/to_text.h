#pragma once

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <concepts>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/base/exceptions.h"
#include "engine/base/value.h"
#include "engine/scene/object.h"

namespace kvr::core {

/// The shortest text that reads back as the same number, with a point whatever the locale.
std::string FloatText(float number);
std::string FloatText(double number);
/// A list or a map is given as JSON, and a boxed value by the name of its type.
std::string ValueText(const engine::Value& value);

/// The first name of a described enumerator, or else its number.
template <class E>
std::string EnumText(E value) {
    const char* name = nullptr;
    if constexpr (boost::describe::has_describe_enumerators<E>::value) {
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto entry) {
            if (!name && entry.value == value) name = entry.name;
        });
    }
    return name ? name : std::to_string(static_cast<std::int64_t>(value));
}

/// Any value as messages print it: nothing as the empty text, flags as "True" and "False", a pointer or an optional
/// as what it holds, an object by its `ToString` or else by the name of its class.
template <class T>
std::string ToText(const T& value) {
    if constexpr (std::is_null_pointer_v<T> || std::same_as<T, std::nullopt_t>) {
        return "";
    } else if constexpr (requires { value.ToString(); }) {
        return value.ToString();
    } else if constexpr (std::convertible_to<T, std::string_view> || std::same_as<T, std::filesystem::path>) {
        return std::string(value);
    } else if constexpr (std::same_as<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::same_as<T, char>) {
        return {value};
    } else if constexpr (std::integral<T>) {
        return std::to_string(value);
    } else if constexpr (std::floating_point<T>) {
        return FloatText(value);
    } else if constexpr (std::is_enum_v<T>) {
        return EnumText(value);
    } else if constexpr (std::same_as<T, engine::Value>) {
        return ValueText(value);
    } else if constexpr (std::same_as<T, std::exception_ptr>) {
        return engine::FullTextOf(value);
    } else if constexpr (std::derived_from<T, std::exception>) {
        return engine::TypeOf(typeid(value)).name + ": " + value.what();
    } else if constexpr (std::same_as<T, engine::TypeInfo>) {
        return value.fullName;
    } else if constexpr (std::same_as<T, std::type_info>) {
        return engine::TypeOf(value).fullName;
    } else if constexpr (std::derived_from<T, engine::Object>) {
        return value.Name() + " (" + value.GetType().fullName + ")";
    } else if constexpr (requires { static_cast<bool>(value); } && requires { *value; }) {
        return value ? ToText(*value) : "";
    } else {
        return engine::TypeOf(typeid(value)).fullName;
    }
}

}  // namespace kvr::core
