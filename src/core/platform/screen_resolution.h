#pragma once

#include <compare>
#include <string>
#include <vector>

#include "engine/maths/vector.h"

namespace kvr::core {

/// A size in pixels. Resolutions compare by width, then by height.
struct ScreenResolution {
    static ScreenResolution Current();
    /// All zero when the display lists no modes.
    static ScreenResolution Native();
    /// The display's modes, each once, in its own order.
    static std::vector<ScreenResolution> FullScreens();
    /// 72, with a warning the first time, when the device does not tell.
    static float DPI();

    ScreenResolution() = default;
    ScreenResolution(int width, int height);
    ScreenResolution(engine::Vector2Int size) : ScreenResolution(size.x, size.y) {}

    /// "1920x1080"
    std::string ToString() const;

    bool operator==(const ScreenResolution& other) const { return Width == other.Width && Height == other.Height; }
    std::strong_ordering operator<=>(const ScreenResolution& other) const {
        return Width != other.Width ? Width <=> other.Width : Height <=> other.Height;
    }

    int Width = 0;
    int Height = 0;
    /// Infinite when made with a height of 0.
    float Aspect = 0;
};

}  // namespace kvr::core

template <>
struct std::hash<kvr::core::ScreenResolution> {
    std::size_t operator()(const kvr::core::ScreenResolution& size) const {
        return 7U * static_cast<unsigned>(size.Width) + static_cast<unsigned>(size.Height);
    }
};
