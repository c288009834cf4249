#pragma once

#include <functional>

#include "engine/input/input_state.h"

namespace kvr::engine {

/// The buttons and axes that the app asks for by name, and the keys, mouse and gamepad controls behind each.
class NamedInputs {
public:
    NamedInputs();

    /// Eases the smoothed values towards this frame's keys.
    void BeginFrame(const InputState& state, float seconds);

    ButtonState Button(const InputState& state, std::string_view name) const;
    float RawValue(const InputState& state, std::string_view name) const;
    float SmoothedValue(const InputState& state, std::string_view name) const;
    /// Empty for an unknown name.
    InputBindingNames BindingNames(std::string_view name) const;

private:
    struct Binding {
        std::vector<KeyCode> positiveKeys{};
        std::vector<KeyCode> negativeKeys{};
        std::optional<std::size_t> mouseButton{};
        std::optional<GamepadButton> gamepadButton{};
        std::vector<GamepadAxis> gamepadAxes{};
        float (*mouseMotion)(const InputState&) = nullptr;
        float smoothedButtons = 0;

        ButtonState Positive(const InputState& state) const;
        ButtonState Negative(const InputState& state) const;
        float ButtonValue(const InputState& state) const;
        float AnalogueValue(const InputState& state) const;
    };

    const Binding& find(std::string_view name) const;

    std::map<std::string, Binding, std::less<>> bindings;
};

}  // namespace kvr::engine
