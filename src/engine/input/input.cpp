/*
 * Free functions over two shared objects: InputState holds the devices' state, and NamedInputs
 * derives named buttons and axes from it. Submit passes events in, BeginFrame brings both objects
 * forward, and the remaining functions mostly read from them or from the device.
 */
#include "engine/input/input.h"

#include <fmt/core.h>

#include "engine/base/exceptions.h"
#include "engine/base/global.h"
#include "engine/device/application.h"
#include "engine/device/device.h"
#include "engine/input/named_inputs.h"

namespace kvr::engine::Input {
namespace {

InputState& state() {
    return Global<InputState>::Get();
}
NamedInputs& named() {
    return Global<NamedInputs>::Get();
}

ButtonState mouseButton(int button) {
    // The size is taken as signed so that a negative button compares correctly and throws instead
    // of wrapping to a huge index.
    if (button < 0 || button >= std::ssize(state().mouseButtons)) {
        throw ArgumentException(fmt::format("There is no mouse button {}.", button));
    }
    return state().mouseButtons[static_cast<std::size_t>(button)];
}

}  // namespace

void Submit(InputEvent event) {
    // Without a mouse, events pass through MouseAsFinger first, and one that it translates to
    // nothing is dropped.
    if (MousePresent()) {
        state().Submit(std::move(event));
    } else if (auto translated = Global<MouseAsFinger>::Get().Translate(std::move(event))) {
        state().Submit(std::move(*translated));
    }
}

void BeginFrame(float unscaledDelta) {
    // The state goes first, because the named inputs are computed from the frame it has just
    // begun.
    state().BeginFrame();
    named().BeginFrame(state(), unscaledDelta);
}

Vector2 MousePosition() {
    return state().mousePosition;
}
Vector2 MouseScrollDelta() {
    return state().scrollDelta;
}
bool MouseHeld(int button) {
    return mouseButton(button).held;
}
bool MouseWentDown(int button) {
    return mouseButton(button).wentDown;
}
bool MouseWentUp(int button) {
    return mouseButton(button).wentUp;
}
bool MousePresent() {
    // Decided by the platform alone, so a mouse plugged into a mobile device does not count.
    // Submit relies on this to choose its route.
    return !Application::IsMobile();
}

std::span<const Touch> Touches() {
    return state().touches.Touches();
}
bool TouchSupported() {
    return Application::IsMobile() || Device::Current().HasTouchScreen();
}
bool SimulateMouseWithTouches() {
    return state().simulateMouseWithTouches;
}
void SetSimulateMouseWithTouches(bool simulate) {
    // Set on the state directly, not queued like an event.
    state().simulateMouseWithTouches = simulate;
}
bool MultiTouchEnabled() {
    return state().touches.multiTouch;
}
void SetMultiTouchEnabled(bool enabled) {
    state().touches.multiTouch = enabled;
}

bool KeyHeld(KeyCode key) {
    return state().Key(key).held;
}
bool KeyWentDown(KeyCode key) {
    return state().Key(key).wentDown;
}
bool KeyWentUp(KeyCode key) {
    return state().Key(key).wentUp;
}
bool AnyKeyHeld() {
    return state().AnyHeld();
}
const std::string& TypedText() {
    // A reference into the shared state, as KeyStrokes is a view of it: copy what has to outlast
    // the frame.
    return state().typedText;
}
std::span<const KeyStroke> KeyStrokes() {
    return state().keyStrokes;
}
bool OnScreenKeyboardVisible() {
    return Device::Current().OnScreenKeyboardVisible();
}

bool ButtonHeld(std::string_view name) {
    // The state is handed over with each query, so named inputs and direct key queries answer from
    // the same frame.
    return named().Button(state(), name).held;
}
bool ButtonWentDown(std::string_view name) {
    return named().Button(state(), name).wentDown;
}
bool ButtonWentUp(std::string_view name) {
    return named().Button(state(), name).wentUp;
}
float RawAxisValue(std::string_view name) {
    return named().RawValue(state(), name);
}
float AxisValue(std::string_view name) {
    return named().SmoothedValue(state(), name);
}
InputBindingNames BindingNames(std::string_view name) {
    // Needs no state, since bindings do not depend on what is pressed.
    return named().BindingNames(name);
}

}  // namespace kvr::engine::Input
