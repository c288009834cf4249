#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/text/to_text.h"

namespace kvr::core {

/// An argument of `Format`. A number stays a number; anything else is taken as its `ToText`, at once.
class FormatArg {
public:
    FormatArg() = default;
    FormatArg(const engine::Value& value);
    template <class T>
    FormatArg(const std::optional<T>& value) : FormatArg(value ? FormatArg(*value) : FormatArg()) {}
    template <class T>
    FormatArg(const T& value) : text(ToText(value)) {
        if constexpr (std::floating_point<T>) {
            number = static_cast<double>(value);
        } else if constexpr (std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>) {
            if (std::in_range<std::int64_t>(value)) number = static_cast<std::int64_t>(value);
        }
    }

    const std::string& ToString() const { return text; }
    /// Numbers know the styles D, X, F, N and P, each with an optional count of digits, and pictures such as "00" and
    /// "#,##0.0#". Other values ignore the style.
    std::string ToString(std::string_view style) const;

    bool operator==(const FormatArg&) const = default;

private:
    std::string text;
    std::variant<std::monostate, std::int64_t, double> number;
};

using FormatArgs = std::vector<FormatArg>;

/// The one composite formatter: "{index[,width][:style]}" takes an argument, and a doubled brace is a plain one.
/// A stray brace and an index without an argument throw `FormatException`.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatList(format, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

}  // namespace kvr::core
