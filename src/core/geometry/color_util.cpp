/*
 * Builds colours from channel numbers or hexadecimal text, and packs them into bytes and integers.
 * Floats become bytes in two ways: `ToColor32` wraps around, while `ToUint` clamps and rounds.
 */
#include "core/geometry/color_util.h"

#include <charconv>
#include <cmath>

#include "core/geometry/vector_util.h"
#include "core/text/strings.h"

namespace kvr::core::ColorUtil {
namespace {

// Does not clamp: 510 gives 2.
float fraction(int channel) {
    return static_cast<float>(channel) / 255;
}

int parseHex(std::string_view text) {
    const std::string digits = Strings::Trim(text);
    const char* end = digits.data() + digits.size();
    std::uint32_t value = 0;
    // The whole text must be read, so "1G" gives 0. Empty text, or a number beyond 32 bits, leaves
    // `value` at 0.
    return std::from_chars(digits.data(), end, value, 16).ptr == end ? static_cast<int>(value) : 0;
}

std::uint8_t lowByte(float channel) {
    // Brings the number into the range of an int before the cast: 1.5 gives 382.5, then 126.5, and
    // ends as 126. An infinite channel turns into NaN here and so counts as 0.
    const float wrapped = std::fmod(channel * 255, 256.0F);
    return std::isnan(wrapped) ? 0 : static_cast<std::uint8_t>(static_cast<int>(wrapped));
}

std::uint8_t nearestByte(float channel) {
    return static_cast<std::uint8_t>(engine::RoundToInt(engine::Clamp01(channel) * 255));
}

}  // namespace

Color RGB(int r, int g, int b, float alpha) {
    return {fraction(r), fraction(g), fraction(b), alpha};
}

Color RGB(int r, int g, int b, int alpha) {
    return RGB(r, g, b, fraction(alpha));
}

Color Hex(std::string_view r, std::string_view g, std::string_view b, float alpha) {
    return RGB(parseHex(r), parseHex(g), parseHex(b), alpha);
}

Color Hex(std::string_view rgb, float alpha) {
    if (rgb.starts_with('#')) rgb.remove_prefix(1);
    // Counted without the "#", so the short form "#F00" is black too, with the alpha that was
    // asked for.
    if (rgb.size() != 6) return Color::Black.WithAlpha(alpha);
    return Hex(rgb.substr(0, 2), rgb.substr(2, 2), rgb.substr(4, 2), alpha);
}

Color WithRed(Color color, float value) {
    return {value, color.g, color.b, color.a};
}

Color WithGreen(Color color, float value) {
    return {color.r, value, color.b, color.a};
}

Color WithBlue(Color color, float value) {
    return {color.r, color.g, value, color.a};
}

Color WithAlpha(Color color, float value) {
    return color.WithAlpha(value);
}

bool Equals(const Color& color, const Color& other) {
    return VectorUtil::Approximately<4>({color.r, color.g, color.b, color.a}, {other.r, other.g, other.b, other.a});
}

bool Equals(std::optional<Color32> color, std::optional<Color32> other) {
    // Two absent colours are equal; an absent one differs from any present one.
    return color == other;
}

Color32 ToColor32(const Color& color) {
    return {lowByte(color.r), lowByte(color.g), lowByte(color.b), lowByte(color.a)};
}

std::uint32_t ToUint(const Color& color) {
    // Goes through `nearestByte`, so a channel of 1.5 packs as 255 and not as 126.
    return ToUint(Color32{nearestByte(color.r), nearestByte(color.g), nearestByte(color.b), nearestByte(color.a)});
}

std::uint32_t ToUint(Color32 color) {
    return static_cast<std::uint32_t>(ToInt(color));
}

std::int32_t ToInt(Color32 color) {
    // An alpha of 128 or more sets the sign bit: opaque black is -16777216 here and 0xFF000000
    // from `ToUint`.
    return color.a << 24 | color.r << 16 | color.g << 8 | color.b;
}

}  // namespace kvr::core::ColorUtil
