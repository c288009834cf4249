#pragma once

#include "engine/input/input_event.h"

#include <span>
#include <string>
#include <string_view>

namespace kvr::engine {

struct Touch {
    /// The lowest number that was free when the finger came down, so a lone finger is 0.
    int fingerId = 0;
    Vector2 position{0};
    /// Movement since the previous frame.
    Vector2 delta{0};
    TouchPhase phase = TouchPhase::Began;
    /// From a touch pad rather than the screen.
    bool indirect = false;
};

/// One step of typing: either `text`, or a `key` that went down or repeated.
struct KeyStroke {
    KeyCode key = KeyCode::None;
    std::string text;
    bool shift = false;
    bool control = false;
};

/// The input devices as they stand in this frame; nothing here changes while a frame runs.
/// Positions are screen pixels from the bottom left corner. Held, went-down and went-up are independent: a quick click
/// goes down and up in one frame without being held.
namespace Input {

/// Where every device's events enter. They take effect when the next frame begins.
void Submit(InputEvent event);

Vector2 MousePosition();
/// In notches of the wheel; away from the user is positive.
Vector2 MouseScrollDelta();
/// Buttons are 0 left, 1 right and 2 middle.
bool MouseHeld(int button);
bool MouseWentDown(int button);
bool MouseWentUp(int button);
bool MousePresent();

/// A touch is reported as begun for one frame, and for one last frame as ended or cancelled. On a mobile platform the
/// left mouse button is a finger.
std::span<const Touch> Touches();
bool TouchSupported();
/// Whether finger 0 also acts as the left mouse button. On at first.
bool SimulateMouseWithTouches();
void SetSimulateMouseWithTouches(bool simulate);
/// When off, further fingers are ignored while one is down. On at first.
bool MultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);

bool KeyHeld(KeyCode key);
bool KeyWentDown(KeyCode key);
bool KeyWentUp(KeyCode key);
/// Any key, mouse button or gamepad button.
bool AnyKeyHeld();
/// The text typed this frame; Return gives a line feed and Backspace a backspace character.
const std::string& TypedText();
/// This frame's typing in order, for text fields.
std::span<const KeyStroke> KeyStrokes();
bool OnScreenKeyboardVisible();

/// Each name serves as a button and as an axis: "Submit", "Cancel", "Horizontal", "Vertical", "Fire1", "Mouse X",
/// "Mouse Y", "Mouse ScrollWheel", "Gamepad Horizontal", "Gamepad Vertical" and "joystick button 0" to
/// "joystick button 19". Any other name throws `ArgumentException`.
bool ButtonHeld(std::string_view name);
bool ButtonWentDown(std::string_view name);
bool ButtonWentUp(std::string_view name);
float RawAxisValue(std::string_view name);
/// Like the raw value, but keys ease it in and out.
float AxisValue(std::string_view name);
/// What a named input is bound to; empty for an unknown name.
InputBindingNames BindingNames(std::string_view name);

/// Applies the submitted events. The engine calls this first in each frame.
void BeginFrame(float unscaledDelta);

}  // namespace Input
}  // namespace kvr::engine
