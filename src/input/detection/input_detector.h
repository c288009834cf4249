#pragma once

#include <span>

#include "engine/input/input.h"
#include "engine/scene/component.h"

namespace kvr::input {

/// What an input id is bound to, by which button prompts pick their pictures.
struct InputBindings {
    std::vector<std::string> keys;
    std::vector<std::string> mouseButtons;
    std::vector<std::string> gamepadControls;
};

/// Answers for the devices in this frame, so that input modules never read them. It stands on the event system's
/// object.
class InputDetector : public engine::Component {
public:
    using Ids = std::vector<std::string>;

    static void Describe(engine::Type<InputDetector>& type);

    /// The inputs for which modules run actions.
    virtual const Ids& Buttons() const = 0;
    virtual const Ids& Axes() const = 0;
    virtual const Ids& Hotkeys() const = 0;
    bool IsHotkey(std::string_view id) const;

    // A hotkey reads as at rest while `HotkeysEnabled` is off.
    bool ButtonWasPressed(std::string_view id) const { return isLive(id) && InternalButtonWasPressed(id); }
    bool ButtonWasReleased(std::string_view id) const { return isLive(id) && InternalButtonWasReleased(id); }
    bool ButtonIsDown(std::string_view id) const { return isLive(id) && InternalButtonIsDown(id); }
    float GetAxisValue(std::string_view id) const { return isLive(id) ? InternalGetAxisValue(id) : 0; }
    /// Two axes as a vector; one that also went down as a button counts in full.
    engine::Vector2 GetMoveVector(std::string_view horizontal, std::string_view vertical) const;

    bool GetAnyButtonDown() const;
    bool GetAnyAxisMoved() const;
    virtual bool GetAnyKeyboardButtonPressed() const = 0;
    virtual bool GetAnyGamepadButtonPressed() const = 0;
    virtual bool GetAnyGamepadAxisMoved() const = 0;
    virtual InputBindings GetBindingStringFromId(std::string_view id) const = 0;

    virtual std::span<const engine::Touch> GetTouches() const = 0;
    int TouchCount() const { return static_cast<int>(GetTouches().size()); }
    const engine::Touch& GetTouch(int index) const;
    /// Touch pads do not count.
    bool GetAnyTouchActive() const;

    virtual engine::Vector2 GetMousePosition() const = 0;
    virtual engine::Vector2 GetMouseScrollDelta() const = 0;
    /// Buttons are 0 left, 1 right and 2 middle.
    virtual bool GetMouseButtonDown(int button) const = 0;
    virtual bool GetMouseButtonUp(int button) const = 0;
    bool GetAnyMouseButtonDown() const {
        return GetMouseButtonDown(0) || GetMouseButtonDown(1) || GetMouseButtonDown(2);
    }
    /// Since the last frame.
    bool GetMouseMoved() const;

    void OnStart() override { lastMousePosition = GetMousePosition(); }
    void OnFrame() override;

    bool HotkeysEnabled = true;
    /// For detectors that can turn the gamepad off.
    bool GamepadInputEnabled = true;

protected:
    virtual bool InternalButtonWasPressed(std::string_view id) const = 0;
    virtual bool InternalButtonWasReleased(std::string_view id) const = 0;
    virtual bool InternalButtonIsDown(std::string_view id) const = 0;
    virtual float InternalGetAxisValue(std::string_view id) const = 0;

private:
    bool isLive(std::string_view id) const { return HotkeysEnabled || !IsHotkey(id); }

    engine::Vector2 lastMousePosition{0};
    bool mouseMovedThisFrame = false;
    int lastTrackedFrame = -1;
};

/// A value that is not a number counts as at rest.
inline bool IsAwayFromZero(float axisValue) {
    return axisValue < 0 || axisValue > 0;
}

/// Reads the engine's named buttons and axes, touches and mouse.
class EngineInputDetector final : public InputDetector {
public:
    static void Describe(engine::Type<EngineInputDetector>& type);

    const Ids& Buttons() const override { return buttons; }
    const Ids& Axes() const override { return axes; }
    const Ids& Hotkeys() const override { return hotkeys; }
    bool GetAnyKeyboardButtonPressed() const override { return engine::Input::AnyKeyHeld(); }
    bool GetAnyGamepadButtonPressed() const override;
    bool GetAnyGamepadAxisMoved() const override;
    InputBindings GetBindingStringFromId(std::string_view id) const override;
    std::span<const engine::Touch> GetTouches() const override { return engine::Input::Touches(); }
    engine::Vector2 GetMousePosition() const override { return engine::Input::MousePosition(); }
    engine::Vector2 GetMouseScrollDelta() const override { return engine::Input::MouseScrollDelta(); }
    bool GetMouseButtonDown(int button) const override { return engine::Input::MouseWentDown(button); }
    bool GetMouseButtonUp(int button) const override { return engine::Input::MouseWentUp(button); }

    void OnCreate() override;

    Ids buttons;
    Ids axes;
    Ids hotkeys;
    Ids gamepadOnlyAxes;

private:
    static constexpr int NumJoystickButtons = 20;

    bool InternalButtonWasPressed(std::string_view id) const override { return engine::Input::ButtonWentDown(id); }
    bool InternalButtonWasReleased(std::string_view id) const override { return engine::Input::ButtonWentUp(id); }
    bool InternalButtonIsDown(std::string_view id) const override { return engine::Input::ButtonHeld(id); }
    float InternalGetAxisValue(std::string_view id) const override { return engine::Input::RawAxisValue(id); }

    Ids joystickButtonNames;
};

}  // namespace kvr::input
