#pragma once

#include "commands/base/command.h"

namespace kvr::ui {

/// A component that takes part in a switch of the display mode.
class IScreenResizeHandler {
public:
    virtual ~IScreenResizeHandler() = default;

    /// Runs to its end before the switch.
    virtual engine::Routine PreScreenResize() = 0;
    virtual void PostScreenResize() = 0;
};

/// Switches the display mode, once the resize handlers of all active objects are ready for it.
class SetResolutionCommand final : public commands::Command {
public:
    SetResolutionCommand(int width, int height, bool fullScreen)
        : width(width), height(height), fullScreen(fullScreen) {}

    /// Whether the screen is in the mode that this asks for.
    bool IsInEffect() const;

private:
    engine::Routine execute() override;
    void logOverride() const;

    int width;
    int height;
    bool fullScreen;
};

}  // namespace kvr::ui
