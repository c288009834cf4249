#pragma once

#include <string>

#include "engine/input/input.h"

namespace kvr::testing {

class EngineTest;

/// A user's hands. Events enter where those of the real devices do, and each gesture runs the frames that it takes.
/// For several changes within one frame, call `Input::Submit` yourself and then step.
class InputDriver {
public:
    explicit InputDriver(EngineTest& test) : test(test) {}

    void MoveMouse(engine::Vector2 position);
    void MouseDown(int button = 0);
    void MouseUp(int button = 0);
    void Click(engine::Vector2 position, int button = 0);
    void Drag(engine::Vector2 from, engine::Vector2 to, int frames = 8);
    void Scroll(engine::Vector2 notches);

    void Finger(int id, engine::TouchPhase phase, engine::Vector2 position);
    void Tap(engine::Vector2 position);

    void KeyDown(engine::KeyCode key);
    void KeyUp(engine::KeyCode key);
    void Press(engine::KeyCode key);
    void Type(std::string text);

    void Press(engine::GamepadButton button);
    void Push(engine::GamepadAxis axis, float value);

private:
    void perform(engine::InputEvent event);

    EngineTest& test;
};

}  // namespace kvr::testing
