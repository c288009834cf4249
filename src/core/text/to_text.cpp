/*
 * Writes numbers and dynamic values as message text, with spellings that do not depend on the
 * locale; a dynamic value is tested kind by kind, and JSON is the last resort.
 */
#include "core/text/to_text.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace kvr::core {
namespace {

template <class Number>
std::string shortest(Number number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    std::string text = fmt::format("{}", number);
    // fmt writes 1e20 as "1e+20", which becomes "1E+20".
    std::ranges::replace(text, 'e', 'E');
    return text;
}

}  // namespace

std::string FloatText(float number) {
    return shortest(number);
}

std::string FloatText(double number) {
    return shortest(number);
}

std::string ValueText(const engine::Value& value) {
    if (value.IsNull()) return "";
    if (value.IsInteger()) return ToText(value.Integer());
    if (value.IsBoxed()) return ToText(value.Type());
    if (const auto* text = value.TryAs<std::string>()) return *text;
    if (const auto* flag = value.TryAs<bool>()) return ToText(*flag);
    // Tried before the general number, because 0.1f widened to double would print as
    // 0.10000000149011612.
    if (const auto* number = value.TryAs<float>()) return FloatText(*number);
    return value.IsNumber() ? FloatText(value.Number()) : value.ToJson();
}

}  // namespace kvr::core
