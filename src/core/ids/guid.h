#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/types/type.h"

namespace kvr::core {

/// A 128-bit identity, all zero by default. GUIDs order as their texts do.
struct Guid {
    static void Describe(engine::Type<Guid>& type);

    /// A version 4 GUID from the system's secure random source. Any thread.
    static Guid NewGuid();
    /// Takes 32 digits; the hyphenated form, bare or in braces or parentheses; and "{0x..,0x..,0x..,{0x..,...}}".
    /// White space around the text is ignored.
    static std::optional<Guid> TryParse(std::string_view text);
    /// Throws `FormatException` where `TryParse` answers none.
    static Guid Parse(std::string_view text);

    /// Lower case, in groups of 8-4-4-4-12.
    std::string ToString() const;
    std::int32_t GetHashCode() const;

    auto operator<=>(const Guid&) const = default;

    /// In the order of the text.
    std::array<std::uint8_t, 16> bytes{};
};

}  // namespace kvr::core

template <>
struct std::hash<kvr::core::Guid> {
    std::size_t operator()(const kvr::core::Guid& guid) const { return static_cast<std::uint32_t>(guid.GetHashCode()); }
};
