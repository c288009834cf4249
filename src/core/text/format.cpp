/*
 * Fills composite formats such as "{0,8:F2}" from a list of arguments. `FormatList` walks the
 * format from brace to brace, copies the plain text between and hands the inside of each
 * placeholder to `fillPlaceholder`. That splits it into index, width and style, has
 * `FormatArg::ToString` apply the style, and pads the result last. Malformed input throws, so no
 * partial text is returned.
 */
#include "core/text/format.h"

#include <cmath>
#include <cstdlib>

#include "core/text/number_styles.h"
#include "core/text/strings.h"

namespace kvr::core {
namespace {

/// Formats come from data, which must not be able to ask for a gigabyte of blanks.
constexpr int widestField = 1'000'000;

[[noreturn]] void throwMalformed() {
    throw engine::FormatException("Input string was not in a correct format.");
}

/// Takes the separator and all behind it off `text`, and answers what was behind it.
std::optional<std::string_view> cutAt(std::string_view& text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    return std::exchange(text, text.substr(0, at)).substr(at + 1);
}

// A negative width puts the blanks behind the text: "ab" at -5 gets three blanks after it, at 5
// three before it. Text longer than the width is kept whole. Length counts UTF-16 units, not
// bytes.
std::string padded(const std::string& text, std::string_view widthText) {
    const std::optional<int> width = Strings::TryParseInt(widthText);
    if (!width || *width <= -widestField || *width >= widestField) throwMalformed();
    const std::string blanks(std::max(0, std::abs(*width) - Strings::Utf16Length(text)), ' ');
    return *width < 0 ? text + blanks : blanks + text;
}

std::string fillPlaceholder(std::string_view placeholder, std::span<const FormatArg> args) {
    // Demanding a digit in front rules out a signed index, so the bound check below needs to look
    // at the upper end only.
    if (placeholder.empty() || placeholder.front() < '0' || placeholder.front() > '9') throwMalformed();
    // The style is cut off first because it may hold commas of its own: "1,-8:#,##0" gives the
    // style "#,##0", then the width "-8", and leaves the index "1".
    const auto style = cutAt(placeholder, ':');
    const auto width = cutAt(placeholder, ',');
    const std::optional<int> index = Strings::TryParseInt(placeholder);
    if (!index) throwMalformed();
    if (*index >= std::ssize(args)) {
        throw engine::FormatException("The index of a placeholder must be less than the number of arguments.");
    }
    const std::string text = args[*index].ToString(style.value_or(""));
    return width ? padded(text, *width) : text;
}

}  // namespace

FormatArg::FormatArg(const engine::Value& value) : text(ValueText(value)) {
    if (value.IsInteger()) {
        number = value.Integer();
    } else if (value.IsNumber()) {
        number = value.Number();
    }
}

std::string FormatArg::ToString(std::string_view style) const {
    if (style.empty() || style == "G" || style == "R") return text;
    if (const auto* integer = std::get_if<std::int64_t>(&number)) return StyleNumber(*integer, style);
    const auto* real = std::get_if<double>(&number);
    // Infinities and NaN have no digits to lay out, so they show their plain text whatever the
    // style, as do arguments that are not numbers.
    return real && std::isfinite(*real) ? StyleNumber(*real, style) : text;
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string text;
    for (std::size_t at = format.find_first_of("{}"); at != std::string_view::npos; at = format.find_first_of("{}")) {
        text += format.substr(0, at);
        format.remove_prefix(at);
        if (format.starts_with("{{") || format.starts_with("}}")) {
            text += format.front();
            format.remove_prefix(2);
            continue;
        }
        const std::size_t end = format.find_first_of("{}", 1);
        // The next brace must close this one, so neither a nested "{" nor a lone "}" gets through.
        if (format.front() != '{' || end == std::string_view::npos || format[end] != '}') throwMalformed();
        text += fillPlaceholder(format.substr(1, end - 1), args);
        format.remove_prefix(end + 1);
    }
    return text.append(format);
}

}  // namespace kvr::core
