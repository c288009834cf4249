/*
 * Gathers the parts of a desktop behind the `Device` interface. The device owns its display,
 * speakers and services and hands out references that are valid only while it lives, whereas
 * reachability is passed on as a value from its own route watch.
 */
#pragma once

#include "engine/desktop/desktop_services.h"
#include "engine/desktop/route_watch.h"
#include "engine/desktop/sdl_speakers.h"
#include "engine/desktop/window_display.h"
#include "engine/device/device.h"

namespace kvr::engine {

/// A Linux desktop, with the app in a window.
class DesktopDevice final : public Device {
public:
    DesktopDevice(DeviceProfile profile, Window& window, std::optional<float> dpi);

    const DeviceProfile& Profile() const override { return profile; }
    const SystemInfo& System() const override { return system; }
    MemoryUsage Memory() const override;
    /// Whether a route leads out, as the kernel's tables last said.
    NetworkReachability Reachability() const override { return routes.Current(); }
    bool HasTouchScreen() const override;
    bool OnScreenKeyboardVisible() const override;
    void ShowOnScreenKeyboard(bool show) override;

    std::string ClipboardText() const override;
    void SetClipboardText(const std::string& text) override;
    void OpenAddress(const std::string& address) override;

    Display& GetDisplay() override { return display; }
    SdlSpeakers& GetSpeakers() override { return speakers; }
    PhoneServices& GetPhoneServices() override { return services; }

private:
    // Borrowed, so the window must outlive the device.
    Window& window;
    DeviceProfile profile;
    // Read once in the constructor, so callers may keep a reference to it for the device's life.
    SystemInfo system;
    WindowDisplay display;
    SdlSpeakers speakers;
    DesktopServices services;
    // Declared last, so it is destroyed first, and its destructor joins its thread.
    RouteWatch routes;
};

}  // namespace kvr::engine
