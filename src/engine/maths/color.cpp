/*
 * Converts colours between float channels, bytes and hex text. Bytes are the meeting point:
 * parsing fills them before making floats, and printing rounds floats to them first.
 */
#include "engine/maths/color.h"

#include "engine/maths/scalar.h"

#include <fmt/core.h>
#include <array>
#include <charconv>

namespace kvr::engine {
namespace {

std::uint8_t toByte(float channel) {
    // Adding a half rounds to the nearest byte, so 0.5 gives 128. The test sends negative values
    // and NaN to 0.
    return channel > 0 ? static_cast<std::uint8_t>(std::min(channel, 1.0F) * 255 + 0.5F) : 0;
}

}  // namespace

Color ToColor(Color32 color) {
    return {color.r / 255.0F, color.g / 255.0F, color.b / 255.0F, color.a / 255.0F};
}

Color32 ToColor32(const Color& color) {
    return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

Color Lerp(const Color& from, const Color& to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

std::optional<Color> ParseHexColor(std::string_view text) {
    if (!text.starts_with('#')) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    // Five or seven digits choose two per channel and then fail the length test.
    const std::size_t digits = text.size() > 4 ? 2 : 1;
    if (text.size() != 3 * digits && text.size() != 4 * digits) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i * digits < text.size(); ++i) {
        const char* first = text.data() + i * digits;
        // The end pointer must pass every digit, since "1g" would otherwise be read as 1.
        if (std::from_chars(first, first + digits, channels[i], 16).ptr != first + digits) {
            return std::nullopt;
        }
        // Repeats the digit, so that "f" becomes 0xFF rather than 0x0F.
        channels[i] = static_cast<std::uint8_t>(digits == 1 ? channels[i] * 0x11 : channels[i]);
    }
    return ToColor({channels[0], channels[1], channels[2], channels[3]});
}

std::string ToHexRgb(const Color& color) {
    return ToHexRgba(color).substr(0, 6);
}

std::string ToHexRgba(const Color& color) {
    const Color32 bytes = ToColor32(color);
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b, bytes.a);
}

}  // namespace kvr::engine
