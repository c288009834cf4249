#pragma once

#include <boost/describe/enum.hpp>
#include <optional>
#include <span>
#include <string_view>
#include <vector>
#include "engine/maths/rect.h"

namespace kvr::engine {

BOOST_DEFINE_ENUM_CLASS(ScreenOrientation, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation)

/// How the app would like the device to be held. A window on a desktop keeps the shape that its user gave it.
struct ScreenRotation {
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    bool toPortrait = true;
    bool toPortraitUpsideDown = true;
    bool toLandscapeLeft = true;
    bool toLandscapeRight = true;
};

/// A display mode as the app asks for it.
struct DisplayMode {
    Vector2Int size;
    bool fullScreen = false;

    bool operator==(const DisplayMode&) const = default;
};

/// The surface that the app draws on, in pixels from its bottom left corner.
namespace Screen {

Vector2Int Size();
int Width();
int Height();
/// 0 when unknown.
float Dpi();
/// The part that no notch or rounded corner hides.
Rect SafeArea();
/// At most 6.5 inches across, by the density, or by 72 dpi where that is unknown: a phone, whose screens take the
/// theme's compact layout.
bool IsPhoneSized();
bool IsFullScreen();
/// The display's modes from the smallest up; the last is the native one.
std::vector<Vector2Int> Resolutions();
/// Shows in the next frame. The display may settle on another size. The mode is kept with the device's preferences,
/// so that the next launch opens in it.
void SetResolution(int width, int height, bool fullScreen);
/// The mode that the app last asked for, at this launch or an earlier one; none before it ever asked.
std::optional<DisplayMode> ChosenMode();

ScreenRotation& Rotation();
void SetNeverSleep(bool neverSleep);

/// From the lowest level to the highest, which is the level at first.
std::span<const std::string_view> QualityNames();
int QualityLevel();
/// Clamps to the levels that there are.
void SetQualityLevel(int level);

}  // namespace Screen
}  // namespace kvr::engine
