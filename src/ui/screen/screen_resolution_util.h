#pragma once

#include "core/platform/screen_resolution.h"
#include "settings/preferences/screen_settings.h"

namespace kvr::ui {

/// Which resolutions the app accepts, and the way to switch to one.
namespace ScreenResolutionUtil {

inline constexpr int MinWidth = 1024;
inline constexpr int MinHeight = 720;

// To two decimals, as `MatchAspectWithRoundedPrecision` compares them.
inline constexpr float ASPECT_FOUR_BY_THREE = 1.33F;
inline constexpr float ASPECT_THREE_BY_TWO = 1.5F;
inline constexpr float ASPECT_SIXTEEN_BY_TEN = 1.6F;
inline constexpr float ASPECT_FIVE_BY_THREE = 1.67F;
inline constexpr float ASPECT_SEVENTEEN_BY_TEN = 1.71F;
inline constexpr float ASPECT_SIXTEEN_BY_NINE = 1.78F;
inline constexpr float ASPECT_TWO_BY_ONE = 2.0F;

bool MatchAspectWithRoundedPrecision(float width, float height, float aspectRatio);
bool Is16By9(int width, int height);

// Of the screen as it is now.
bool Is4By3();
bool Is3By2();
bool Is16By10();
bool Is5By3();
bool Is17By10();
bool Is16By9();
bool Is2By1();
bool Is4K();

bool IsNativeAspectRatio(core::ScreenResolution rez);
bool IsResolutionSizeValid(core::ScreenResolution rez);
/// Both ranges include their ends.
bool AspectWithinRange(core::ScreenResolution rez, float minAspect, float maxAspect);
[[deprecated(
    "This method is no longer used by any other part of ScreenResolutionUtil. If your project uses it, consider "
    "switching to IsResolutionSizeValid() instead, for consistency.")]] bool
WidthWithinRange(core::ScreenResolution rez, int minWidth, int maxWidth);

/// Large enough, and between 4:3 and 2:1.
bool DefaultFilter(core::ScreenResolution rez);
bool DefaultFilterWithNative(core::ScreenResolution rez);

/// Starts a switch of the display mode, and answers whether one was needed. A size that is too small gives way to the
/// native one. Phones and tablets keep their mode, but for `ForceSpecialResolutions`.
bool Apply(core::ScreenResolution resolution, bool isWindowed);
bool Apply(const settings::ScreenSettings& settings);
/// Switches the one device that needs a fixed mode; false on any other.
bool ForceSpecialResolutions();

}  // namespace ScreenResolutionUtil

}  // namespace kvr::ui
