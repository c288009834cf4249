/*
 * Small text helpers: rich-text tags, clean-up, conversion between text and bytes, loose
 * comparisons and quick integer texts. Work on characters is left to `Strings`, and most helpers
 * return a new string; the `Set` functions append to the caller's builder and return it for
 * chaining. `GetBytes` and `GetString` are a pair and must agree on the byte order.
 */
#include "core/text/string_util.h"

#include <array>

#include "core/text/strings.h"
#include "engine/crypto/encoding.h"
#include "engine/device/application.h"

namespace kvr::core::StringUtil {

std::string& SetBold(std::string& builder, bool isBold) {
    return builder += isBold ? "<b>" : "</b>";
}

std::string& SetItalic(std::string& builder, bool isItalic) {
    return builder += isItalic ? "<i>" : "</i>";
}

std::string Bold(const std::string& text) {
    return "<b>" + text + "</b>";
}

std::string RemoveDiacritics(std::string_view text) {
    return Strings::WithoutMarks(text);
}

std::string RemoveUnicodeFormatting(std::string_view text) {
    return Strings::TrimFormatCharacters(text);
}

std::string GetLocalizedListSeparator() {
    // Where the comma is the decimal point, a list such as "1,5, 2,5" would be hard to read, so a
    // semicolon separates the items.
    return Strings::DecimalSeparator(engine::Application::LocaleName()) == "," ? "; " : ", ";
}

// The limit counts UTF-16 units and excludes the ellipsis, so a shortened result can exceed it.
// Comparing byte sizes tells whether anything was cut.
std::string Ellipsify(std::string_view input, int charCount, std::string_view ellipsisChar) {
    std::string kept = Strings::Utf16Prefix(input, charCount);
    return kept.size() < input.size() ? kept.append(ellipsisChar) : kept;
}

std::string ParseNewLines(std::string_view text) {
    // The first replacement looks for a backslash followed by the letter n, as typed in data, not
    // for a real line break.
    return Strings::Replace(Strings::Replace(text, "\\n", "\n"), "<br>", "\n");
}

std::string Without(std::string_view text, std::string_view removed) {
    return Strings::Replace(text, removed, "");
}

std::string GetBytes(std::string_view text) {
    std::string bytes;
    // Low byte first: "A" becomes the bytes 41 00 in hexadecimal.
    for (const char16_t unit : Strings::ToUtf16(text)) bytes += {static_cast<char>(unit), static_cast<char>(unit >> 8)};
    return bytes;
}

std::string GetString(std::string_view bytes) {
    if (bytes.size() % 2 != 0) throw engine::ArgumentException("UTF-16 text cannot have an odd number of bytes.");
    std::u16string units;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // The casts to unsigned keep a byte such as E9 from being sign-extended, which would
        // overwrite the high half of the unit with ones.
        units +=
            static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) | static_cast<std::uint8_t>(bytes[i + 1]) << 8);
    }
    return Strings::FromUtf16(units);
}

std::string HexStringToBytes(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        throw engine::InvalidOperationException("Hex string cannot contain an odd number of characters.");
    }
    return engine::FromHex(hex);
}

// Holds when either text begins with the other, so the order of the arguments does not matter and
// an empty text matches everything.
bool FastStartsWith(std::string_view a, std::string_view b) {
    return a.starts_with(b) || b.starts_with(a);
}

bool FastEndsWith(std::string_view a, std::string_view b) {
    return a.ends_with(b) || b.ends_with(a);
}

bool CompareStringToLong(std::string_view text, std::int64_t number) {
    // Compares spellings, not values: "05" and "+5" do not equal 5.
    return text == std::to_string(number);
}

namespace {

constexpr std::uint64_t tabledIntegers = 1024;

const std::array<std::string, tabledIntegers>& integerTexts() {
    // Built on the first call and shared from then on; the index is the number itself, from 0 to
    // 1023.
    static const auto texts = [] {
        std::array<std::string, tabledIntegers> table;
        for (std::uint64_t value = 0; value < tabledIntegers; ++value) table[value] = std::to_string(value);
        return table;
    }();
    return texts;
}

}  // namespace

std::string IntToString(std::int32_t value) {
    // Negative values must not take the cast, which would turn -1 into 18446744073709551615.
    return value >= 0 ? IntToString(static_cast<std::uint64_t>(value)) : std::to_string(value);
}

std::string IntToString(std::uint64_t value) {
    return value < tabledIntegers ? integerTexts()[value] : std::to_string(value);
}

}  // namespace kvr::core::StringUtil
