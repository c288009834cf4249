#pragma once

#include "engine/input/key_code.h"
#include "engine/maths/vector.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kvr::engine {

/// The names of the controls behind a named input: keys as `KeyCode` names, mouse buttons as "Mouse0" to "Mouse2",
/// gamepad buttons and axes as their enumerators' names.
struct InputBindingNames {
    std::vector<std::string> keys;
    std::vector<std::string> mouseButtons;
    std::vector<std::string> gamepadControls;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// Numbered as in the names "joystick button 0" and so on.
enum class GamepadButton { South, East, West, North, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick };
/// Right and up are positive.
enum class GamepadAxis { StickX, StickY, PadX, PadY };

/// What the devices report, in screen pixels from the bottom left corner.
namespace input_event {

struct MouseMoved {
    Vector2 position;
};
struct MouseButton {
    int button;
    bool down;
};
struct Wheel {
    Vector2 notches;
};
/// A held key repeats by going down again.
struct Key {
    KeyCode key;
    bool down;
};
struct Text {
    std::string text;
};
struct Finger {
    /// The device's own number for the finger.
    std::int64_t id;
    TouchPhase phase;
    Vector2 position;
    bool indirect = false;
};
struct PadButton {
    GamepadButton button;
    bool down;
};
struct PadAxis {
    GamepadAxis axis;
    float value;
};
/// A gamepad was unplugged: whatever it held is let go.
struct PadRemoved {};

}  // namespace input_event

using InputEvent = std::variant<input_event::MouseMoved, input_event::MouseButton, input_event::Wheel, input_event::Key,
                                input_event::Text, input_event::Finger, input_event::PadButton, input_event::PadAxis,
                                input_event::PadRemoved>;

}  // namespace kvr::engine
