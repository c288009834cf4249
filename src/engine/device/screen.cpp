/*
 * Answers questions about the screen by asking the current device's display each time, so sizes
 * and density are never stale. Only the rotation wish and the quality level are held here, and
 * they start afresh with the engine. A chosen resolution also goes to the preferences, from which
 * `ChosenMode` rebuilds it at a later launch.
 */
#include "engine/device/screen.h"

#include <algorithm>
#include <array>

#include "engine/base/global.h"
#include "engine/device/device.h"
#include "engine/device/display.h"
#include "engine/device/preferences.h"
#include "engine/routines/main_thread.h"

namespace kvr::engine::Screen {
namespace {

constexpr std::array<std::string_view, 3> Qualities = {"Low", "Medium", "High"};
// The engine's own entries among the device's preferences.
constexpr const char* ChosenWidthKey = "engine.display.width";
constexpr const char* ChosenHeightKey = "engine.display.height";
constexpr const char* ChosenFullScreenKey = "engine.display.fullScreen";
constexpr int HighestQuality = Qualities.size() - 1;

struct Settings {
    ScreenRotation rotation;
    int qualityLevel = HighestQuality;
};

Display& display() {
    return Device::Current().GetDisplay();
}

}  // namespace

Vector2Int Size() {
    return display().Size();
}
int Width() {
    return Size().x;
}
int Height() {
    return Size().y;
}
float Dpi() {
    return display().Dpi();
}
Rect SafeArea() {
    return display().SafeArea();
}
bool IsPhoneSized() {
    constexpr float largestPhoneInches = 6.5F;
    constexpr float assumedDpi = 72;
    const float dpi = Dpi() > 0 ? Dpi() : assumedDpi;
    // Measures the diagonal: 1080 by 2400 pixels at 440 dpi is about 2632 / 440 = 6.0 inches, a
    // phone, while 1280 by 720 at the assumed 72 dpi is about 20.
    return Magnitude(Vector2(Size())) / dpi <= largestPhoneInches;
}
bool IsFullScreen() {
    return display().IsFullScreen();
}
std::vector<Vector2Int> Resolutions() {
    return display().Resolutions();
}

void SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) return;
    // Preferences belong to the main thread, so the work is posted there. It saves at once,
    // without waiting for the app to quit.
    Post([=] {
        display().SetMode({width, height}, fullScreen);
        Preferences::SetInt(ChosenWidthKey, width);
        Preferences::SetInt(ChosenHeightKey, height);
        Preferences::SetInt(ChosenFullScreenKey, fullScreen ? 1 : 0);
        Preferences::Save();
    });
}

std::optional<DisplayMode> ChosenMode() {
    const int width = Preferences::GetInt(ChosenWidthKey);
    const int height = Preferences::GetInt(ChosenHeightKey);
    // An absent size reads as 0 and is caught by the range test, but an absent full-screen entry
    // would pass for "windowed", hence the separate `HasKey`.
    if (width <= 0 || height <= 0 || !Preferences::HasKey(ChosenFullScreenKey)) return std::nullopt;
    return DisplayMode{{width, height}, Preferences::GetInt(ChosenFullScreenKey) != 0};
}

ScreenRotation& Rotation() {
    return Global<Settings>::Get().rotation;
}
void SetNeverSleep(bool neverSleep) {
    display().SetNeverSleep(neverSleep);
}

std::span<const std::string_view> QualityNames() {
    return Qualities;
}
int QualityLevel() {
    return Global<Settings>::Get().qualityLevel;
}
void SetQualityLevel(int level) {
    Global<Settings>::Get().qualityLevel = std::clamp(level, 0, HighestQuality);
}

}  // namespace kvr::engine::Screen
