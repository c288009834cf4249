/*
 * Reads sizes, modes and pixel density from the engine's `Screen` and turns them into values that
 * can be compared and printed. Only the density warning has state, held in a global.
 */
#include "core/platform/screen_resolution.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/screen.h"

namespace kvr::core {

using namespace engine;

namespace {

constexpr float fallbackDPI = 72;

struct DensityWarning {
    bool reportedBadDPI = false;
};

}  // namespace

ScreenResolution ScreenResolution::Current() {
    return Screen::Size();
}

ScreenResolution ScreenResolution::Native() {
    const std::vector<Vector2Int> modes = Screen::Resolutions();
    // The last listed mode is taken as the native one.
    return modes.empty() ? ScreenResolution() : ScreenResolution(modes.back());
}

std::vector<ScreenResolution> ScreenResolution::FullScreens() {
    std::vector<ScreenResolution> distinct;
    for (const ScreenResolution mode : Screen::Resolutions()) {
        if (std::ranges::find(distinct, mode) == distinct.end()) distinct.push_back(mode);
    }
    return distinct;
}

float ScreenResolution::DPI() {
    const float dpi = Screen::Dpi();
    // The flag follows the latest reading, so a good one arms the warning again: readings of 0, 0,
    // 96, 0 warn at the first and the fourth.
    const bool reported = std::exchange(Global<DensityWarning>::Get().reportedBadDPI, dpi == 0);
    if (dpi != 0) return dpi;
    if (!reported) Log::Warning("DPI of this device could not be detected. Defaulting to 72.");
    return fallbackDPI;
}

// Made from 0 and 0, a size has an infinite `Aspect`, yet equals a default one, whose `Aspect` is
// 0, since comparison ignores that field.
ScreenResolution::ScreenResolution(int width, int height)
    : Width(width),
      Height(height),
      Aspect(height == 0 ? std::numeric_limits<float>::infinity()
                         : static_cast<float>(width) / static_cast<float>(height)) {}

std::string ScreenResolution::ToString() const {
    return fmt::format("{}x{}", Width, Height);
}

}  // namespace kvr::core
