#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvr::engine {

/// An sRGB colour with straight alpha; each channel runs from 0 to 1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static const Color White, Black, Clear, Gray, Red, Green, Blue, Yellow, Cyan, Magenta;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator*(const Color& tint) const { return {r * tint.r, g * tint.g, b * tint.b, a * tint.a}; }
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color Color::White{1, 1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0, 1};
inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::Gray{0.5F, 0.5F, 0.5F, 1};
inline constexpr Color Color::Red{1, 0, 0, 1};
inline constexpr Color Color::Green{0, 1, 0, 1};
inline constexpr Color Color::Blue{0, 0, 1, 1};
inline constexpr Color Color::Yellow{1, 1, 0, 1};
inline constexpr Color Color::Cyan{0, 1, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1, 1};

/// A colour with one byte for each channel.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Color32&) const = default;
};

Color ToColor(Color32 color);
/// Clamps each channel.
Color32 ToColor32(const Color& color);
/// Clamps `t` to [0, 1].
Color Lerp(const Color& from, const Color& to, float t);

/// Reads "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa".
std::optional<Color> ParseHexColor(std::string_view text);
/// "RRGGBB" and "RRGGBBAA", in upper case and without a "#".
std::string ToHexRgb(const Color& color);
std::string ToHexRgba(const Color& color);

template <class T>
class Type;
/// Data gives a colour as "#rrggbb" or "#rrggbbaa", or by its channels.
void Describe(Type<Color>& type);

}  // namespace kvr::engine
