#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Operations on UTF-8 text. None depends on the device's locale, and all may be called from any thread.
namespace kvr::core::Strings {

/// Character by character, so a text keeps its length.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);

/// Without the white space, of any script, at its ends.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
/// Without these ASCII characters at its ends.
std::string Trim(std::string_view text, std::string_view characters);
/// Empty, or white space only.
bool IsBlank(std::string_view text);

/// The order of a dictionary, as -1, 0 or 1: "a" before "B" before "c".
int Collate(std::string_view a, std::string_view b);
int CollateIgnoreCase(std::string_view a, std::string_view b);

/// Bytes or units that make no character become U+FFFD.
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);
/// The length that servers and input limits count.
int Utf16Length(std::string_view text);
/// The longest start of at most that many UTF-16 units; no character is cut.
std::string Utf16Prefix(std::string_view text, int units);

/// Decomposed, without its non-spacing marks, and composed again.
std::string WithoutMarks(std::string_view text);
/// Without the invisible format characters, such as a byte-order mark, at its start.
std::string TrimFormatCharacters(std::string_view text);

/// Whether the regular expression matches anywhere. A faulty one throws `ArgumentException`.
bool Matches(std::string_view text, std::string_view pattern);

enum class EmptyParts { Keep, Drop };
std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty = EmptyParts::Keep);
std::string Join(std::span<const std::string> parts, std::string_view separator);
/// What was put in is not searched again, and an empty `from` changes nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// The decimal point of a locale such as "de-DE".
std::string DecimalSeparator(const std::string& locale);

/// The whole text as a number, with an optional sign and white space around it; none when it is not one, or too large.
std::optional<std::int32_t> TryParseInt(std::string_view text);
std::optional<std::int64_t> TryParseLong(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
/// "true" or "false", in any case.
std::optional<bool> TryParseBool(std::string_view text);

}  // namespace kvr::core::Strings
