/*
 * Judges screen sizes and turns a wanted one into a display switch. The aspect checks compare
 * ratios rounded to two decimals, while the filters combine an aspect range with the minimum size.
 * `Apply` picks the size to use and hands a `SetResolutionCommand` to the command runner, so the
 * switch itself and its waiting happen in that command.
 */
#include "ui/screen/screen_resolution_util.h"

#include "commands/runners/command_util.h"
#include "core/logging/debug.h"
#include "core/text/strings.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/device/system_info.h"
#include "engine/maths/scalar.h"
#include "ui/screen/set_resolution_command.h"

namespace kvr::ui::ScreenResolutionUtil {

using namespace engine;
using core::ScreenResolution;

namespace {

bool screenMatches(float aspectRatio) {
    const Vector2 size = Screen::Size();
    return MatchAspectWithRoundedPrecision(size.x, size.y, aspectRatio);
}

// A size below the minimum still passes when its width or height equals the native one, which also
// lets a small native screen keep its own mode. With a native 1366x768, 1366x600 is kept while
// 800x600 gives way to 1366x768.
ScreenResolution orNativeIfTooSmall(ScreenResolution wanted) {
    const ScreenResolution native = ScreenResolution::Native();
    if (IsResolutionSizeValid(wanted) || wanted.Width == native.Width || wanted.Height == native.Height) return wanted;
    core::Debug::LogErrorFormat(
        "We tried to switch to a resolution of {0}x{1} which is smaller than our minimum of {2}x{3}. "
        "Defaulting to native resolution ({4}x{5}) instead.",
        wanted.Width, wanted.Height, MinWidth, MinHeight, native.Width, native.Height);
    return native;
}

}  // namespace

bool MatchAspectWithRoundedPrecision(float width, float height, float aspectRatio) {
    // The constants hold two decimals, so the quotient must be rounded the same way before an
    // exact comparison can succeed: 1366x768 gives 1.7786, which becomes 1.78 and counts as 16:9.
    return Round(width / height * 100) / 100 == aspectRatio;
}

bool Is16By9(int width, int height) {
    return MatchAspectWithRoundedPrecision(static_cast<float>(width), static_cast<float>(height),
                                           ASPECT_SIXTEEN_BY_NINE);
}

bool Is4By3() {
    return screenMatches(ASPECT_FOUR_BY_THREE);
}

bool Is3By2() {
    return screenMatches(ASPECT_THREE_BY_TWO);
}

bool Is16By10() {
    return screenMatches(ASPECT_SIXTEEN_BY_TEN);
}

bool Is5By3() {
    return screenMatches(ASPECT_FIVE_BY_THREE);
}

bool Is17By10() {
    return screenMatches(ASPECT_SEVENTEEN_BY_TEN);
}

bool Is16By9() {
    return screenMatches(ASPECT_SIXTEEN_BY_NINE);
}

bool Is2By1() {
    return screenMatches(ASPECT_TWO_BY_ONE);
}

bool Is4K() {
    // Both bounds are exclusive: 3840x2160 passes, 3600x1800 does not.
    return Screen::Width() > 3600 && Screen::Height() > 1800;
}

bool IsNativeAspectRatio(ScreenResolution rez) {
    return Approximately(rez.Aspect, ScreenResolution::Native().Aspect);
}

bool IsResolutionSizeValid(ScreenResolution rez) {
    return rez.Width >= MinWidth && rez.Height >= MinHeight;
}

bool AspectWithinRange(ScreenResolution rez, float minAspect, float maxAspect) {
    return minAspect <= rez.Aspect && rez.Aspect <= maxAspect;
}

bool WidthWithinRange(ScreenResolution rez, int minWidth, int maxWidth) {
    return minWidth <= rez.Width && rez.Width <= maxWidth;
}

bool DefaultFilter(ScreenResolution rez) {
    // The lower bound of 1.33 lies just under a true 4:3 of 1.3333, so 1024x768 is let through.
    return AspectWithinRange(rez, ASPECT_FOUR_BY_THREE, ASPECT_TWO_BY_ONE) && IsResolutionSizeValid(rez);
}

bool DefaultFilterWithNative(ScreenResolution rez) {
    return DefaultFilter(rez) || rez == ScreenResolution::Native();
}

bool Apply(ScreenResolution resolution, bool isWindowed) {
    if (Application::IsEditor()) return false;
    // On mobile both arguments are ignored.
    if (Application::IsMobile()) return ForceSpecialResolutions();
    const ScreenResolution size = orNativeIfTooSmall(resolution);
    const auto command = std::make_shared<SetResolutionCommand>(size.Width, size.Height, !isWindowed);
    // Asked before the command is handed over, so that false can mean no change was needed. True
    // says only that a switch was requested, as the display may still override it.
    if (command->IsInEffect()) return false;
    commands::CommandUtil::Execute(command);
    return true;
}

bool Apply(const settings::ScreenSettings& settings) {
    return Apply(settings.Resolution, settings.IsWindowed);
}

bool ForceSpecialResolutions() {
    // The model name is lower-cased because the literal is. True comes back even if the mode is
    // already set, in which case the command ends without doing anything.
    if (core::Strings::ToLower(SystemInfo::Current().deviceModel) != "samsung samsung-sm-n915a") return false;
    commands::CommandUtil::Execute(std::make_shared<SetResolutionCommand>(2560, 1440, true));
    return true;
}

}  // namespace kvr::ui::ScreenResolutionUtil
