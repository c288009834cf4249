#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/to_text.h"

/// Building and reshaping texts for messages and labels. Bytes are held in strings too.
namespace kvr::core::StringUtil {

/// The `ToText` of each item; an absent item adds nothing but is still separated.
std::string JoinString(auto&& items, std::string_view separator) {
    std::string joined;
    std::string_view before;
    for (const auto& item : items) joined.append(std::exchange(before, separator)).append(ToText(item));
    return joined;
}

std::string mkString(auto&& items, const std::string& start = "", std::string_view sep = ",",
                     const std::string& end = "") {
    return start + JoinString(items, sep) + end;
}

std::string BuildLogString(const auto&... values) {
    return (std::string() + ... + ToText(values));
}

/// These two append the opening or the closing tag.
std::string& SetBold(std::string& builder, bool isBold);
std::string& SetItalic(std::string& builder, bool isItalic);
std::string Bold(const std::string& text);

std::string RemoveDiacritics(std::string_view text);
/// Only the format characters at the start are removed.
std::string RemoveUnicodeFormatting(std::string_view text);
/// The list separator of the device's locale, and a space.
std::string GetLocalizedListSeparator();
/// `charCount` is in UTF-16 units.
std::string Ellipsify(std::string_view input, int charCount, std::string_view ellipsisChar);
/// Turns a written "\n" and "<br>" into line feeds.
std::string ParseNewLines(std::string_view text);
std::string Without(std::string_view text, std::string_view removed);

/// As UTF-16, low byte first. An odd number of bytes throws `ArgumentException`.
std::string GetBytes(std::string_view text);
std::string GetString(std::string_view bytes);
/// An odd length throws `InvalidOperationException`, and a foreign character `FormatException`.
std::string HexStringToBytes(std::string_view hex);

/// Whether either text starts, or ends, with the other.
bool FastStartsWith(std::string_view a, std::string_view b);
bool FastEndsWith(std::string_view a, std::string_view b);

/// The decimal text. Those of 0 to 1023 come from a table built on the first call, so a label refreshed often
/// allocates nothing for them.
std::string IntToString(std::int32_t value);
std::string IntToString(std::uint64_t value);

/// Whether the text is the number written out plainly.
bool CompareStringToLong(std::string_view text, std::int64_t number);

}  // namespace kvr::core::StringUtil
