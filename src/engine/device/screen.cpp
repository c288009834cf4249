#include "engine/device/screen.h"

#include <algorithm>
#include <array>

#include "engine/base/global.h"
#include "engine/device/device.h"
#include "engine/device/display.h"
#include "engine/routines/main_thread.h"

namespace kvr::engine::Screen {
namespace {

constexpr std::array<std::string_view, 3> Qualities = {"Low", "Medium", "High"};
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
bool IsFullScreen() {
    return display().IsFullScreen();
}
std::vector<Vector2Int> Resolutions() {
    return display().Resolutions();
}

void SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) return;
    Post([=] { display().SetMode({width, height}, fullScreen); });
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
