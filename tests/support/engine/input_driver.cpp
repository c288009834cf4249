/*
 * Turns gestures into input events and advances the test after each. The public methods build
 * events and hand them to `perform`, which submits one and steps once, so a click takes three
 * steps: move, press and release.
 */
#include "support/engine/input_driver.h"

#include "support/engine_test.h"

namespace kvr::testing {

using namespace engine;

void InputDriver::MoveMouse(Vector2 position) {
    perform(input_event::MouseMoved{position});
}
void InputDriver::MouseDown(int button) {
    perform(input_event::MouseButton{button, true});
}
void InputDriver::MouseUp(int button) {
    perform(input_event::MouseButton{button, false});
}

void InputDriver::Click(Vector2 position, int button) {
    MoveMouse(position);
    MouseDown(button);
    MouseUp(button);
}

// The first move already leaves `from`, and the last lands on `to`: with four frames the pointer
// passes 1/4, 1/2, 3/4 and 1 of the way. With no frames it is released where it was pressed.
void InputDriver::Drag(Vector2 from, Vector2 to, int frames) {
    MoveMouse(from);
    MouseDown();
    for (int frame = 1; frame <= frames; ++frame) MoveMouse(Lerp(from, to, static_cast<float>(frame) / frames));
    MouseUp();
}

void InputDriver::Scroll(Vector2 notches) {
    perform(input_event::Wheel{notches});
}

void InputDriver::Finger(int id, TouchPhase phase, Vector2 position) {
    perform(input_event::Finger{id, phase, position});
}

void InputDriver::Tap(Vector2 position) {
    Finger(0, TouchPhase::Began, position);
    Finger(0, TouchPhase::Ended, position);
}

void InputDriver::KeyDown(KeyCode key) {
    perform(input_event::Key{key, true});
}
void InputDriver::KeyUp(KeyCode key) {
    perform(input_event::Key{key, false});
}

void InputDriver::Press(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}

void InputDriver::Type(std::string text) {
    perform(input_event::Text{std::move(text)});
}

void InputDriver::Press(GamepadButton button) {
    perform(input_event::PadButton{button, true});
    perform(input_event::PadButton{button, false});
}

void InputDriver::Push(GamepadAxis axis, float value) {
    perform(input_event::PadAxis{axis, value});
}

// The step follows each event at once, so a press and its release are never submitted together
// before a step.
void InputDriver::perform(InputEvent event) {
    Input::Submit(std::move(event));
    test.Step();
}

}  // namespace kvr::testing
