#pragma once

#include <optional>
#include <vector>

#include "input/presses/press_interpreters.h"

namespace kvr::input {

/// Turns the mouse and the fingers into presses, and is the source of `PressStartedEvent` and `PressEndedEvent`.
/// Whoever reads it first in a frame makes it sample that frame, so no component has to run before another.
class InputManager final : public engine::Component {
public:
    static void Describe(engine::Type<InputManager>& type);
    /// Throws when the scene has none.
    static engine::Ref<InputManager> Find();

    /// Samples the frame, unless that has been done.
    void UpdateData();
    /// The presses that are held, oldest first.
    const std::vector<PressPtr>& Presses();
    /// The first press that went down and up within this frame, which `Presses` never holds: a quick tap on a slow
    /// frame. Null when there is none.
    PressPtr FirstEndedAsItBegan();
    /// The mouse's sample; absent while the mouse is not in use.
    const std::optional<InputSample>& Cursor();
    bool AnyPressStarted() { return anyAction(true); }
    bool AnyPressEnded() { return anyAction(false); }
    bool IsMouseOver(const engine::Ref<engine::Transform>& transform) {
        return Cursor() && cursor->Contains(transform);
    }

    void OnCreate() override;
    void OnFrame() override;
    void OnApplicationFocus(bool focused) override { hasFocus = focused; }

private:
    UpdatePresses updatePresses();
    void sampleMouse(float now);
    void sampleTouches(float now);
    bool hasCursor(float now) const;
    void announce(const PressAction& action);
    bool anyAction(bool down);
    void checkMouseSimulation();

    /// Touches then count as the mouse only.
    bool simulateMouseWithTouches = false;
    bool disableCursor = false;
    /// How long the cursor outlives the mouse's last use once a finger has been used since; negative is for ever.
    float mouseTimeout = 0;

    MousePressInterpreter mouse{updatePresses()};
    TouchPressInterpreter touches{updatePresses()};
    std::optional<InputSample> cursor;
    std::vector<PressPtr> presses;
    std::vector<PressAction> actions;
    std::optional<float> lastMouseTime;
    std::optional<float> lastTouchTime;
    int lastUpdated = -1;
    bool hasFocus = true;
    bool simulateInvalidReported = false;
};

}  // namespace kvr::input
