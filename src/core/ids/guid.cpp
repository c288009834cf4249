/*
 * Creates, reads, writes and hashes GUIDs whose bytes are kept in the order of their text. Reading
 * matches the text against fixed patterns, and writing fills in the first of them. `Parse` differs
 * from `TryParse` only in throwing when no pattern fits.
 */
#include "core/ids/guid.h"

#include <algorithm>
#include <boost/uuid/random_generator.hpp>

#include "core/text/strings.h"

namespace kvr::core {
namespace {

/// Each "#" stands for a hexadecimal digit.
constexpr std::array<std::string_view, 5> forms = {
    "########-####-####-####-############",
    "################################",
    "{########-####-####-####-############}",
    "(########-####-####-####-############)",
    "{0x########,0x####,0x####,{0x##,0x##,0x##,0x##,0x##,0x##,0x##,0x##}}",
};

constexpr std::string_view hexDigits = "0123456789abcdef";

/// By character; -1 for one that is no hexadecimal digit.
constexpr auto digitValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    // Index 10 is "a" in one string and "A" in the other, so both letters map to 10.
    for (std::int8_t value = 0; value < 16; ++value)
        values[hexDigits[value]] = values["0123456789ABCDEF"[value]] = value;
    return values;
}();

// Ids make up most of a match's messages, and Boost.UUID's own conversions would take most of the codec's time.
std::optional<Guid> parseAs(std::string_view text, std::string_view form) {
    // Equal lengths let the loop below index both views with `i`.
    if (text.size() != form.size()) return std::nullopt;
    Guid guid;
    std::size_t digits = 0;
    for (std::size_t i = 0; i < form.size(); ++i) {
        // A plain char may be negative, which would index in front of the table.
        const auto character = static_cast<unsigned char>(text[i]);
        // At a "#" the text needs a digit; elsewhere it must repeat the form's character, except
        // that "X" passes for "x".
        if (form[i] == '#' ? digitValues[character] < 0 : (character == 'X' ? 'x' : character) != form[i]) {
            return std::nullopt;
        }
        if (form[i] != '#') continue;
        // Two digits share a byte, the high one first: "a3" makes it 0x0a, then 0xa3. With 32
        // digits in a form, the index ends at 15.
        std::uint8_t& byte = guid.bytes[digits++ / 2];
        byte = static_cast<std::uint8_t>(byte << 4 | digitValues[character]);
    }
    return guid;
}

Guid fromUuid(const boost::uuids::uuid& uuid) {
    Guid guid;
    std::ranges::copy(uuid, guid.bytes.begin());
    return guid;
}

}  // namespace

void Guid::Describe(engine::Type<Guid>& type) {
    type.AsText(Parse, [](const Guid& guid) { return guid.ToString(); });
}

Guid Guid::NewGuid() {
    // Each call makes its own generator, so threads share none.
    return fromUuid(boost::uuids::random_generator()());
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    // Text as `ToString` writes it matches here, before a trimmed copy has to be made.
    if (const auto guid = parseAs(text, forms.front())) return guid;
    const std::string trimmed = Strings::Trim(text);
    for (const std::string_view form : forms) {
        if (const auto guid = parseAs(trimmed, form)) return guid;
    }
    return std::nullopt;
}

Guid Guid::Parse(std::string_view text) {
    if (const std::optional<Guid> guid = TryParse(text)) return *guid;
    throw engine::FormatException("Unrecognized GUID format.");
}

std::string Guid::ToString() const {
    // Where the first digit of each byte goes. A step of 3 instead of 2, as from 6 to 9, skips a
    // hyphen, which is already there because the text starts as a copy of the form.
    static constexpr std::uint8_t places[] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    std::string text(forms.front());
    char* const digits = text.data();
    for (std::size_t i = 0; const std::uint8_t byte : bytes) {
        digits[places[i]] = hexDigits[byte >> 4];
        digits[places[i++] + 1] = hexDigits[byte & 15];
    }
    return text;
}

std::int32_t Guid::GetHashCode() const {
    // The hash is that of four little-endian words, and the text writes the first three fields highest byte first.
    constexpr std::array<int, 16> shifts = {24, 16, 8, 0, 8, 0, 24, 16, 0, 8, 16, 24, 0, 8, 16, 24};
    std::uint32_t hash = 0;
    // The byte is widened to unsigned first, so that shifting 0x80 or more by 24 cannot overflow
    // an int. Byte 3 is the lowest of its word: a GUID that is zero except for a 1 there hashes to
    // 1.
    for (std::size_t i = 0; i < bytes.size(); ++i) hash ^= std::uint32_t{bytes[i]} << shifts[i];
    return static_cast<std::int32_t>(hash);
}

}  // namespace kvr::core
