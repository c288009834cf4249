/*
 * Device events wait in a queue until BeginFrame folds them into the state that the rest of the
 * frame reads. It first clears what lasts a single frame, then applies events in order of arrival.
 * It stops at the first event that would overwrite something this frame still has to show, and
 * leaves that event and those behind it for the next frame. Held buttons, stick values and the
 * mouse position carry over from frame to frame.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <cmath>

namespace kvr::engine {
namespace {

// Values beyond the dead zone are not rescaled: 0.2 reads as 0, while 0.3 stays 0.3.
constexpr float StickDeadZone = 0.25F;
constexpr float StickPushThreshold = 0.5F;

// An index outside the array is dropped, so a fourth mouse button changes nothing.
template <std::size_t N>
void setIfPresent(std::array<ButtonState, N>& buttons, int index, bool down) {
    if (index >= 0 && static_cast<std::size_t>(index) < N) {
        buttons[static_cast<std::size_t>(index)].Set(down);
    }
}

}  // namespace

// The edges add up over a frame: a press and release within it leave held false and both edges
// true. A repeated press adds no edge. held is written last because both edges compare against its
// old value.
void ButtonState::Set(bool down) {
    wentDown |= down && !held;
    wentUp |= !down && held;
    held = down;
}

ButtonState& ButtonState::operator|=(const ButtonState& other) {
    held |= other.held;
    wentDown |= other.wentDown;
    wentUp |= other.wentUp;
    return *this;
}

void InputState::BeginFrame() {
    forgetLastFrame();
    while (!pending.empty() && !mustWaitForNextFrame(pending.front())) {
        std::visit([this](const auto& event) { apply(event); }, pending.front());
        pending.pop_front();
    }
}

// Looks up without inserting, so a key that never had an event reads as up.
ButtonState InputState::Key(KeyCode key) const {
    const auto found = keys.find(key);
    return found == keys.end() ? ButtonState{} : found->second;
}

bool InputState::AnyHeld() const {
    return std::ranges::any_of(keys, [](const auto& entry) { return entry.second.held; }) ||
           std::ranges::any_of(mouseButtons, &ButtonState::held) ||
           std::ranges::any_of(gamepadButtons, &ButtonState::held);
}

void InputState::forgetLastFrame() {
    mouseDelta = scrollDelta = Vector2(0);
    typedText.clear();
    keyStrokes.clear();
    touches.BeginFrame();
    std::ranges::for_each(mouseButtons, &ButtonState::BeginFrame);
    std::ranges::for_each(gamepadButtons, &ButtonState::BeginFrame);
    for (StickState& stick : gamepadAxes) {
        stick.pushed.BeginFrame();
    }
    for (auto& [key, state] : keys) {
        state.BeginFrame();
    }
}

// A frame has one position for each pointer, so after a slow frame a click would otherwise land where the pointer
// went afterwards.
bool InputState::mustWaitForNextFrame(const InputEvent& event) const {
    // The tracker knows which finger events would spoil a touch already reported in this frame.
    if (const auto* finger = std::get_if<input_event::Finger>(&event)) return touches.WouldHideAChange(*finger);
    return std::holds_alternative<input_event::MouseMoved>(event) &&
           std::ranges::any_of(mouseButtons, [](ButtonState button) { return button.wentDown || button.wentUp; });
}

void InputState::apply(const input_event::MouseMoved& event) {
    // Sums all motion of the frame and needs the old position, so it comes first: moves from 10 to
    // 12 to 15 give 5.
    mouseDelta += event.position - mousePosition;
    mousePosition = event.position;
}

void InputState::apply(const input_event::MouseButton& event) {
    setIfPresent(mouseButtons, event.button, event.down);
}

void InputState::apply(const input_event::Wheel& event) {
    scrollDelta += event.notches;
}

void InputState::apply(const input_event::Key& event) {
    keys[event.key].Set(event.down);
    // A repeated press gets this far too, so a held key adds key strokes without a new wentDown.
    if (!event.down) return;
    keyStrokes.push_back({.key = event.key,
                          .text = {},
                          .shift = Key(KeyCode::LeftShift).held || Key(KeyCode::RightShift).held,
                          .control = Key(KeyCode::LeftControl).held || Key(KeyCode::RightControl).held});
    // SDL's text events do not carry these keys, so they join the typed text here, in their place
    // among the letters.
    if (event.key == KeyCode::Return || event.key == KeyCode::KeypadEnter) {
        typedText += '\n';
    } else if (event.key == KeyCode::Backspace) {
        typedText += '\b';
    }
}

void InputState::apply(const input_event::Text& event) {
    typedText += event.text;
    keyStrokes.push_back({.text = event.text});
}

void InputState::apply(const input_event::Finger& event) {
    const Touch* touch = touches.Apply(event);
    if (touch == nullptr || touch->fingerId != 0) return;
    if (event.phase == TouchPhase::Began) {
        // Decided once, when finger 0 lands, so that changing the setting during a touch cannot
        // leave the mouse button held.
        mouseFollowsFinger = simulateMouseWithTouches && !touch->indirect;
    }
    if (mouseFollowsFinger) {
        mousePosition = touch->position;
        mouseButtons[0].Set(!HasLifted(touch->phase));
    }
}

void InputState::apply(const input_event::PadButton& event) {
    setIfPresent(gamepadButtons, static_cast<int>(event.button), event.down);
}

void InputState::apply(const input_event::PadAxis& event) {
    StickState& stick = gamepadAxes.at(static_cast<std::size_t>(event.axis));
    // The clamp matters at the negative end, where a stick can report slightly less than -1.
    stick.value = std::abs(event.value) < StickDeadZone ? 0 : std::clamp(event.value, -1.F, 1.F);
    stick.pushed.Set(std::abs(stick.value) > StickPushThreshold);
}

void InputState::apply(const input_event::PadRemoved&) {
    for (ButtonState& button : gamepadButtons) {
        // Going through Set gives wentUp to whatever was held when the pad left.
        button.Set(false);
    }
    for (StickState& stick : gamepadAxes) {
        stick.value = 0;
        stick.pushed.Set(false);
    }
}

}  // namespace kvr::engine
