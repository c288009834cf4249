#include "core/ids/guid.h"

#include <algorithm>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <cctype>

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

std::optional<std::string> digitsOf(std::string_view text, std::string_view form) {
    if (text.size() != form.size()) return std::nullopt;
    std::string digits;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const auto character = static_cast<unsigned char>(text[i]);
        if (form[i] == '#' ? std::isxdigit(character) == 0 : std::tolower(character) != form[i]) return std::nullopt;
        if (form[i] == '#') digits += text[i];
    }
    return digits;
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
    return fromUuid(boost::uuids::random_generator()());
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    const std::string trimmed = Strings::Trim(text);
    for (const std::string_view form : forms) {
        if (const auto digits = digitsOf(trimmed, form)) return fromUuid(boost::uuids::string_generator()(*digits));
    }
    return std::nullopt;
}

Guid Guid::Parse(std::string_view text) {
    if (const std::optional<Guid> guid = TryParse(text)) return *guid;
    throw engine::FormatException("Unrecognized GUID format.");
}

std::string Guid::ToString() const {
    boost::uuids::uuid uuid{};
    std::ranges::copy(bytes, uuid.begin());
    return to_string(uuid);
}

std::int32_t Guid::GetHashCode() const {
    // The hash is that of four little-endian words, and the text writes the first three fields highest byte first.
    constexpr std::array<int, 16> shifts = {24, 16, 8, 0, 8, 0, 24, 16, 0, 8, 16, 24, 0, 8, 16, 24};
    std::uint32_t hash = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) hash ^= std::uint32_t{bytes[i]} << shifts[i];
    return static_cast<std::int32_t>(hash);
}

}  // namespace kvr::core
