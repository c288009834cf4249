/*
 * Compares the screen's size in each frame with the last one accepted, and stores a new size
 * together with the windowed flag. While a `SetResolutionCommand` runs, the difference is left
 * standing; `PostScreenResize` or a later frame then confirms it.
 */
#include "app/screen/watch_for_screen_settings_change.h"

#include <algorithm>

#include "app/preferences/prefs.h"
#include "commands/base/command_registry.h"
#include "engine/device/screen.h"

namespace kvr::app {

using core::ScreenResolution;

namespace {

bool isSwitchingMode() {
    return std::ranges::any_of(commands::CommandRegistry::GetRunningCommands(), [](const auto& command) {
        return dynamic_cast<ui::SetResolutionCommand*>(command.get()) != nullptr;
    });
}

}  // namespace

ScreenResolution WatchForScreenSettingsChange::getClosestSupportedResolution(const ScreenResolution& desired) {
    const std::vector<ScreenResolution> modes = ScreenResolution::FullScreens();
    // The search runs from the back, so the largest fit relies on `FullScreens` listing its modes
    // in rising order. With 800x600, 1280x720 and 1920x1080, a desired 1300x800 gives 1280x720.
    const auto fitting = std::find_if(modes.rbegin(), modes.rend(), [&](const ScreenResolution& mode) {
        return mode.Width <= desired.Width && mode.Height <= desired.Height;
    });
    return fitting == modes.rend() ? desired : *fitting;
}

void WatchForScreenSettingsChange::OnFrame() {
    if (ScreenResolution::Current() != lastAcceptedResolution && !isSwitchingMode()) confirm();
}

void WatchForScreenSettingsChange::confirm() {
    lastAcceptedResolution = ScreenResolution::Current();
    Prefs::Get().Screen.Set({lastAcceptedResolution, !engine::Screen::IsFullScreen()});
}

}  // namespace kvr::app
