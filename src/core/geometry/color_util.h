#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/maths/color.h"

/// Building, comparing and packing colours.
namespace kvr::core::ColorUtil {

using engine::Color;
using engine::Color32;

/// Whole numbers run from 0 to 255.
Color RGB(int r, int g, int b, float alpha = 1);
Color RGB(int r, int g, int b, int alpha);
/// A channel that is no hexadecimal number counts as 0.
Color Hex(std::string_view r, std::string_view g, std::string_view b, float alpha = 1);
/// Six digits after an optional "#"; any other length is black.
Color Hex(std::string_view rgb, float alpha = 1);

Color WithRed(Color color, float value);
Color WithGreen(Color color, float value);
Color WithBlue(Color color, float value);
Color WithAlpha(Color color, float value);

/// Each channel to within a millionth.
bool Equals(const Color& color, const Color& other);
bool Equals(std::optional<Color32> color, std::optional<Color32> other);

/// Truncates and keeps the low eight bits, where `engine::ToColor32` clamps and rounds.
Color32 ToColor32(const Color& color);
/// 0xAARRGGBB.
std::uint32_t ToUint(const Color& color);
std::uint32_t ToUint(Color32 color);
std::int32_t ToInt(Color32 color);

}  // namespace kvr::core::ColorUtil
