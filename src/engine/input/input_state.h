#pragma once

#include <array>
#include <deque>
#include <map>

#include "engine/input/input.h"
#include "engine/input/touch_tracker.h"

namespace kvr::engine {

struct ButtonState {
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;

    void Set(bool down);
    void BeginFrame() { wentDown = wentUp = false; }
    /// Two physical buttons that serve as one.
    ButtonState& operator|=(const ButtonState& other);
};

/// An axis of a gamepad, which counts as a button when pushed past half way.
struct StickState {
    float value = 0;
    ButtonState pushed;
};

/// Folds the devices' events into one frame's state. `Input` is its public face.
class InputState {
public:
    void Submit(InputEvent event) { pending.push_back(std::move(event)); }
    void BeginFrame();

    ButtonState Key(KeyCode key) const;
    bool AnyHeld() const;

    Vector2 mousePosition{0};
    Vector2 mouseDelta{0};
    Vector2 scrollDelta{0};
    std::array<ButtonState, 3> mouseButtons;
    std::array<ButtonState, 20> gamepadButtons;
    std::array<StickState, 4> gamepadAxes;
    TouchTracker touches;
    std::string typedText;
    std::vector<KeyStroke> keyStrokes;
    bool simulateMouseWithTouches = true;

private:
    void forgetLastFrame();
    bool mustWaitForNextFrame(const InputEvent& event) const;

    void apply(const input_event::MouseMoved& event);
    void apply(const input_event::MouseButton& event);
    void apply(const input_event::Wheel& event);
    void apply(const input_event::Key& event);
    void apply(const input_event::Text& event);
    void apply(const input_event::Finger& event);
    void apply(const input_event::PadButton& event);
    void apply(const input_event::PadAxis& event);
    void apply(const input_event::PadRemoved& event);

    std::deque<InputEvent> pending;
    std::map<KeyCode, ButtonState> keys;
    bool mouseFollowsFinger = false;
};

}  // namespace kvr::engine
