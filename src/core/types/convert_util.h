#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types/type.h"

namespace kvr::core {

namespace ConvertUtil {

enum class Encoding { UTF8, UTF16 };

/// Laxer than `Guid::TryParse`, so it is no guard for that.
bool IsGuid(std::string_view text);
std::string ToBase64(std::string_view text, Encoding encoding);

/// A boxed vector of `T` as it is, or a list with the default in the place of each item that is no `T`; otherwise none.
template <class T>
std::optional<std::vector<T>> ToArrayOf(const engine::Value& value) {
    if (const auto* typed = value.TryAs<std::vector<T>>()) return *typed;
    const auto* list = value.TryAs<engine::Value::List>();
    if (!list) return std::nullopt;
    std::vector<T> items;
    for (const engine::Value& item : *list) items.push_back(item.Is<T>() ? item.As<T>() : T());
    return items;
}

}  // namespace ConvertUtil

namespace TypeConversionUtil {

/// By exact name. An unknown name is logged as an error, and sets `result` to -1.
bool TryEnumConvert(std::string_view source, const engine::TypeInfo& targetType, std::int64_t& result);

/// A text as an enumerator, or anything through a constructor or a conversion; none when there is no such way.
template <class Target, class Source>
std::optional<Target> TryConvertTo(const Source& source) {
    if constexpr (std::is_enum_v<Target> && std::convertible_to<Source, std::string_view>) {
        std::int64_t number = 0;
        if (!TryEnumConvert(source, engine::TypeOf<Target>(), number)) return std::nullopt;
        return static_cast<Target>(number);
    } else if constexpr (std::same_as<Target, engine::Value>) {
        return engine::Value::Of(source);
    } else if constexpr (std::is_scalar_v<Target> && std::is_scalar_v<Source> && !std::same_as<Target, Source>) {
        // Numbers, enumerators and pointers of one kind are not another's: the language's own conversions are no
        // constructor or conversion that a type declares.
        return std::nullopt;
    } else if constexpr (std::constructible_from<Target, const Source&>) {
        return Target(source);
    } else {
        return std::nullopt;
    }
}

}  // namespace TypeConversionUtil
}  // namespace kvr::core
