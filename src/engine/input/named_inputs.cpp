/*
 * Each name maps to a binding that may join keys, a mouse button, a gamepad button, gamepad axes
 * and mouse motion. A value has two parts: a push of -1, 0 or 1 from keys and buttons, and an
 * analogue part from sticks and mouse; the one of greater magnitude wins. Only the push is eased
 * over time, so BeginFrame has to run once a frame, after the InputState it reads has taken in
 * that frame's events.
 */
#include "engine/input/named_inputs.h"

#include <fmt/core.h>
#include <array>
#include <cmath>

#include <boost/describe/enum_to_string.hpp>

#include "engine/base/exceptions.h"

namespace kvr::engine {
namespace {

// Applies to the wheel as well: a motion of 30 reads as 3, and one notch as 0.1.
constexpr float MouseSensitivity = 0.1F;
// At 60 frames a second a step is 3 / 60 = 0.05, so a key takes a third of a second to go from 0
// to 1.
constexpr float KeyEasingPerSecond = 3;

// Keeps the sign and never adds the two: -0.8 beats 0.5. On a tie the first argument wins.
float stronger(float a, float b) {
    return std::abs(a) >= std::abs(b) ? a : b;
}

ButtonState anyOf(const InputState& state, const std::vector<KeyCode>& keys) {
    ButtonState result;
    for (KeyCode key : keys) {
        result |= state.Key(key);
    }
    return result;
}

}  // namespace

NamedInputs::NamedInputs() {
    using enum GamepadAxis;
    bindings = {
        {"Submit",
         {.positiveKeys = {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space},
          .gamepadButton = GamepadButton::South}},
        {"Cancel", {.positiveKeys = {KeyCode::Escape}, .gamepadButton = GamepadButton::East}},
        {"Fire1", {.mouseButton = 0, .gamepadButton = GamepadButton::South}},
        {"Horizontal",
         {.positiveKeys = {KeyCode::RightArrow}, .negativeKeys = {KeyCode::LeftArrow}, .gamepadAxes = {StickX, PadX}}},
        {"Vertical",
         {.positiveKeys = {KeyCode::UpArrow}, .negativeKeys = {KeyCode::DownArrow}, .gamepadAxes = {StickY, PadY}}},
        {"Gamepad Horizontal", {.gamepadAxes = {StickX, PadX}}},
        {"Gamepad Vertical", {.gamepadAxes = {StickY, PadY}}},
        {"Mouse X", {.mouseMotion = [](const InputState& state) { return state.mouseDelta.x; }}},
        {"Mouse Y", {.mouseMotion = [](const InputState& state) { return state.mouseDelta.y; }}},
        {"Mouse ScrollWheel", {.mouseMotion = [](const InputState& state) { return state.scrollDelta.y; }}},
    };
    // The count comes from the array itself, so each of these bindings stays within the bounds
    // that Positive relies on.
    for (std::size_t button = 0; button < std::tuple_size_v<decltype(InputState::gamepadButtons)>; ++button) {
        bindings[fmt::format("joystick button {}", button)].gamepadButton = static_cast<GamepadButton>(button);
    }
}

// Eases every binding, asked for or not, so a value is current the first time it is read. A second
// call in the same frame would ease twice.
void NamedInputs::BeginFrame(const InputState& state, float seconds) {
    for (auto& [name, binding] : bindings) {
        binding.smoothedButtons =
            MoveTowards(binding.smoothedButtons, binding.ButtonValue(state), KeyEasingPerSecond * seconds);
    }
}

// A push in either direction counts, so "Horizontal" is held while the left arrow is down or a
// stick is past its threshold. Mouse motion does not count as a button.
ButtonState NamedInputs::Button(const InputState& state, std::string_view name) const {
    const Binding& binding = find(name);
    ButtonState result = binding.Positive(state);
    result |= binding.Negative(state);
    for (GamepadAxis axis : binding.gamepadAxes) {
        result |= state.gamepadAxes[static_cast<std::size_t>(axis)].pushed;
    }
    return result;
}

float NamedInputs::RawValue(const InputState& state, std::string_view name) const {
    const Binding& binding = find(name);
    // The push comes first and so wins a tie: the right arrow against a stick at -1 gives 1.
    return stronger(binding.ButtonValue(state), binding.AnalogueValue(state));
}

float NamedInputs::SmoothedValue(const InputState& state, std::string_view name) const {
    const Binding& binding = find(name);
    // A stick acts at once while a key is still easing: 0.05 from the key and 0.6 from the stick
    // give 0.6.
    return stronger(binding.smoothedButtons, binding.AnalogueValue(state));
}

InputBindingNames NamedInputs::BindingNames(std::string_view name) const {
    // Both tables are indexed by the enum's number, so their order has to match the enumerators.
    static constexpr std::array<std::string_view, 10> buttonNames{
        "South", "East", "West", "North", "LeftShoulder", "RightShoulder", "Back", "Start", "LeftStick", "RightStick"};
    static constexpr std::array<std::string_view, 4> axisNames{"StickX", "StickY", "PadX", "PadY"};
    InputBindingNames names;
    // Searches the map directly because find throws for an unknown name.
    const auto found = bindings.find(name);
    if (found == bindings.end()) return names;
    const Binding& binding = found->second;
    for (const auto* keys : {&binding.positiveKeys, &binding.negativeKeys}) {
        // "None" is the answer for a key without a described name, such as a letter or digit.
        for (KeyCode key : *keys) names.keys.emplace_back(boost::describe::enum_to_string(key, "None"));
    }
    if (binding.mouseButton) names.mouseButtons.push_back("Mouse" + std::to_string(*binding.mouseButton));
    if (binding.gamepadButton) {
        names.gamepadControls.emplace_back(buttonNames.at(static_cast<std::size_t>(*binding.gamepadButton)));
    }
    for (GamepadAxis axis : binding.gamepadAxes) {
        names.gamepadControls.emplace_back(axisNames.at(static_cast<std::size_t>(axis)));
    }
    return names;
}

const NamedInputs::Binding& NamedInputs::find(std::string_view name) const {
    const auto found = bindings.find(name);
    if (found == bindings.end()) {
        throw ArgumentException(fmt::format("There is no button or axis named \"{}\".", name));
    }
    return found->second;
}

ButtonState NamedInputs::Binding::Positive(const InputState& state) const {
    ButtonState result = anyOf(state, positiveKeys);
    if (mouseButton) {
        // The subscript is unchecked, so a binding's mouse button has to be below 3.
        result |= state.mouseButtons[*mouseButton];
    }
    if (gamepadButton) {
        result |= state.gamepadButtons[static_cast<std::size_t>(*gamepadButton)];
    }
    return result;
}

ButtonState NamedInputs::Binding::Negative(const InputState& state) const {
    return anyOf(state, negativeKeys);
}

// A tap that is over within the frame still pushes the axis for that frame.
float NamedInputs::Binding::ButtonValue(const InputState& state) const {
    const auto push = [](ButtonState button) { return button.held || button.wentDown ? 1.F : 0.F; };
    // Opposite directions cancel out: 1 - 1 = 0 while both arrows are held.
    return push(Positive(state)) - push(Negative(state));
}

float NamedInputs::Binding::AnalogueValue(const InputState& state) const {
    float value = mouseMotion != nullptr ? mouseMotion(state) * MouseSensitivity : 0;
    for (GamepadAxis axis : gamepadAxes) {
        // The strongest source wins: StickX at 0.4 and PadX at -1 give -1.
        value = stronger(value, state.gamepadAxes[static_cast<std::size_t>(axis)].value);
    }
    return value;
}

}  // namespace kvr::engine
