/*
 * Answers questions about the desktop by asking SDL or `MachineFacts` at the time of the call,
 * except for the system facts, which the constructor reads once and keeps. The window supplies the
 * graphics facts for that reading, and later the handle for the keyboard query.
 */
#include "engine/desktop/desktop_device.h"

#include <SDL.h>
#include <fmt/core.h>

#include "engine/base/log.h"
#include "engine/desktop/machine_facts.h"
#include "engine/drawing/window.h"

namespace kvr::engine {
namespace {

// With 16000 MB of system memory, a driver that reports 0 is given 8000 MB.
SystemInfo readSystem(const GraphicsFacts& facts) {
    SystemInfo system = MachineFacts::ReadSystem();
    // A driver that reports no memory of its own draws from the system's, of which it may take half.
    const int memoryMB = facts.memoryMegabytes > 0 ? facts.memoryMegabytes : system.systemMemoryMB / 2;
    system.graphics = {.deviceName = facts.deviceName, .memoryMB = memoryMB, .shaderLevel = facts.shaderLevel};
    return system;
}

}  // namespace

DesktopDevice::DesktopDevice(DeviceProfile profile, Window& window, std::optional<float> dpi)
    : window(window), profile(std::move(profile)), system(readSystem(window.Facts())), display(window, dpi) {}

MemoryUsage DesktopDevice::Memory() const {
    return MachineFacts::ReadMemory();
}

bool DesktopDevice::HasTouchScreen() const {
    return SDL_GetNumTouchDevices() > 0;
}

bool DesktopDevice::OnScreenKeyboardVisible() const {
    return SDL_IsScreenKeyboardShown(window.Handle());
}

void DesktopDevice::ShowOnScreenKeyboard(bool show) {
    // Where SDL has no on-screen keyboard, text input is left as it is, neither started nor
    // stopped.
    if (!SDL_HasScreenKeyboardSupport()) return;
    show ? SDL_StartTextInput() : SDL_StopTextInput();
}

std::string DesktopDevice::ClipboardText() const {
    // SDL hands over a buffer that the caller must free with `SDL_free`; the pointer does so after
    // the text has been copied out.
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void DesktopDevice::SetClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

// SDL passes the address to the desktop's opener as one argument.
void DesktopDevice::OpenAddress(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0) Log::Warning(fmt::format("Could not open an address: {}", SDL_GetError()));
}

}  // namespace kvr::engine
