/*
 * Builds the questions that input modules ask, such as whether anything moved or was pressed, from
 * a few virtual reads that a concrete detector supplies. Reads by id go through the hotkey filter
 * of the base class, while the gamepad checks of the engine-backed detector query the engine
 * directly. Mouse movement is the one answer with state: it compares positions between frames and
 * is fixed for the rest of the frame once OnFrame has run.
 */
#include "input/detection/input_detector.h"

#include <algorithm>

#include "core/text/format.h"
#include "engine/time/time.h"

namespace kvr::input {

using namespace engine;

void InputDetector::Describe(Type<InputDetector>& type) {
    type.Base<Component>()
        .Field("HotkeysEnabled", &InputDetector::HotkeysEnabled)
        .Field("GamepadInputEnabled", &InputDetector::GamepadInputEnabled);
}

bool InputDetector::IsHotkey(std::string_view id) const {
    return std::ranges::find(Hotkeys(), id) != Hotkeys().end();
}

Vector2 InputDetector::GetMoveVector(std::string_view horizontal, std::string_view vertical) const {
    const auto read = [this](std::string_view id) {
        const float value = GetAxisValue(id);
        // An id that went down as a button this frame is raised to full strength with its sign
        // kept: 0.2 becomes 1 and -0.05 becomes -1. Zero is excluded because copysign would turn
        // it into 1.
        return ButtonWasPressed(id) && IsAwayFromZero(value) ? std::copysign(1.0F, value) : value;
    };
    return {read(horizontal), read(vertical)};
}

bool InputDetector::GetAnyButtonDown() const {
    return std::ranges::any_of(Buttons(), [this](const auto& id) { return ButtonIsDown(id); });
}

bool InputDetector::GetAnyAxisMoved() const {
    return std::ranges::any_of(Axes(), [this](const auto& id) { return IsAwayFromZero(GetAxisValue(id)); });
}

const Touch& InputDetector::GetTouch(int index) const {
    // The index is a position in the touch list, not a finger id. Negative values are rejected
    // before the cast, which would turn them into huge ones.
    if (index < 0 || index >= TouchCount()) throw ArgumentOutOfRangeException("There is no touch at that index.");
    return GetTouches()[static_cast<std::size_t>(index)];
}

bool InputDetector::GetAnyTouchActive() const {
    // all_of is true for an empty list, so no touches gives false.
    return !std::ranges::all_of(GetTouches(), &Touch::indirect);
}

bool InputDetector::GetMouseMoved() const {
    // Once OnFrame has run, lastMousePosition is already this frame's position and a comparison
    // would find no movement, so the stored answer is used.
    if (lastTrackedFrame == Time::FrameCount()) return mouseMovedThisFrame;
    // The event system asks before any frame handler has run.
    return !Approximately(GetMousePosition(), lastMousePosition);
}

void InputDetector::OnFrame() {
    // This has to run before the two lines below. With the mouse at (100, 100) last frame and
    // (105, 100) now, it stores true; after them, it would only return the flag left from the
    // frame before.
    mouseMovedThisFrame = GetMouseMoved();
    lastMousePosition = GetMousePosition();
    lastTrackedFrame = Time::FrameCount();
}

void EngineInputDetector::Describe(Type<EngineInputDetector>& type) {
    type.Base<InputDetector>()
        .Field("buttons", &EngineInputDetector::buttons)
        .Field("axes", &EngineInputDetector::axes)
        .Field("hotkeys", &EngineInputDetector::hotkeys)
        .Field("gamepadOnlyAxes", &EngineInputDetector::gamepadOnlyAxes);
}

bool EngineInputDetector::GetAnyGamepadButtonPressed() const {
    return std::ranges::any_of(joystickButtonNames, Input::ButtonWentDown);
}

bool EngineInputDetector::GetAnyGamepadAxisMoved() const {
    // IsAwayFromZero is the test and RawAxisValue the projection applied to each axis name first.
    return std::ranges::any_of(gamepadOnlyAxes, IsAwayFromZero, Input::RawAxisValue);
}

void EngineInputDetector::OnCreate() {
    // Yields "joystick button 0" to "joystick button 19", built once so that the check in each
    // frame does not format strings.
    for (int i = 0; i < NumJoystickButtons; ++i) joystickButtonNames.push_back(core::Format("joystick button {0}", i));
}

InputBindings EngineInputDetector::GetBindingStringFromId(std::string_view id) const {
    engine::InputBindingNames names = engine::Input::BindingNames(id);
    return {std::move(names.keys), std::move(names.mouseButtons), std::move(names.gamepadControls)};
}

}  // namespace kvr::input
