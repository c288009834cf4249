#pragma once

#include "core/platform/screen_resolution.h"
#include "engine/scene/component.h"
#include "ui/screen/set_resolution_command.h"

namespace kvr::app {

/// Keeps the preference `Screen` at the screen's real size. It stores no size that a switch of mode only passes
/// through.
class WatchForScreenSettingsChange final : public engine::Component, public ui::IScreenResizeHandler {
public:
    /// The display's largest mode that fits into the desired one; that one itself when none does.
    static core::ScreenResolution getClosestSupportedResolution(const core::ScreenResolution& desired);

    engine::Routine PreScreenResize() override { co_return; }
    void PostScreenResize() override { confirm(); }

    void OnStart() override { confirm(); }
    void OnFrame() override;

private:
    void confirm();

    core::ScreenResolution lastAcceptedResolution;
};

}  // namespace kvr::app
