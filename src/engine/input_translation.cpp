/*
 * TranslateInput picks a helper by the type of the SDL event and returns the engine's events in
 * the order in which they must be applied. The list is empty for anything without a counterpart
 * and holds two entries for a mouse press. Nothing is remembered between calls. Pointer and finger
 * positions come out in pixels, counted from the bottom left corner.
 */
#include "engine/input_translation.h"

#include <SDL.h>
#include <optional>

namespace kvr::engine {
namespace {

using Events = std::vector<InputEvent>;

// Returns the first match in a linear search, or nothing when the code is not in the table.
template <class From, class To, std::size_t N>
std::optional<To> lookUp(const std::pair<From, To> (&table)[N], int code) {
    for (const auto& [from, to] : table) {
        if (from == code) return to;
    }
    return std::nullopt;
}

// clang-format off
constexpr std::pair<int, KeyCode> NamedKeys[] = {
    {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_AC_BACK, KeyCode::Escape},     {SDLK_INSERT, KeyCode::Insert},
    {SDLK_UP, KeyCode::UpArrow},           {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},       {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_HOME, KeyCode::Home},            {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},        {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_LSHIFT, KeyCode::LeftShift},     {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl},    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},         {SDLK_RALT, KeyCode::RightAlt},
};

// SDL numbers the middle button before the right one, while here right is 1 and middle is 2.
constexpr std::pair<int, int> MouseButtons[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}};

constexpr std::pair<int, GamepadButton> PadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::South},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::East},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
};

// SDL reports the directional pad as four buttons; each stands for a full push of an axis, with
// right and up positive.
constexpr std::pair<int, input_event::PadAxis> DirectionPad[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {GamepadAxis::PadX, -1}},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {GamepadAxis::PadX, 1}},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {GamepadAxis::PadY, -1}},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, {GamepadAxis::PadY, 1}},
};
// clang-format on

std::optional<KeyCode> keyOf(SDL_Keycode key) {
    // Up to Delete, SDL's codes are the characters themselves and equal KeyCode's numbers. A
    // character without an enumerator, such as a semicolon, passes as its bare number.
    if (key > SDLK_UNKNOWN && key <= SDLK_DELETE) return static_cast<KeyCode>(key);
    // The function keys are consecutive in both enums: F3 is two past F1, so it becomes 282 + 2 =
    // 284.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + key - SDLK_F1);
    return lookUp(NamedKeys, key);
}

/// SDL counts from the top left corner; the answer is the middle of the unit under the pointer.
input_event::MouseMoved mouseAt(int x, int y, const WindowScale& scale) {
    // In a window 100 units high, y = 0 becomes 99.5 and y = 99 becomes 0.5.
    const Vector2 units(static_cast<float>(x) + 0.5F, static_cast<float>(scale.units.y - y) - 0.5F);
    // With twice as many pixels as units, 99.5 becomes 199. The max avoids a division by zero when
    // the window has no size.
    return {units * Vector2(scale.pixels) / Vector2(glm::max(scale.units, 1))};
}

// A press is preceded by its position, so that the pointer is in place when the button goes down.
// InputState holds motion back once a button has changed in a frame, so a second press in that
// frame waits for the next one together with its position.
Events translate(const SDL_MouseButtonEvent& event, const WindowScale& scale) {
    const auto button = lookUp(MouseButtons, event.button);
    if (!button) return {};
    const input_event::MouseButton change{*button, event.state == SDL_PRESSED};
    // A click that brings the window to the front may come without any motion before it.
    return change.down ? Events{mouseAt(event.x, event.y, scale), change} : Events{change};
}

// SDL's repeats of a held key also count as pressed and are passed on as further presses.
Events translate(const SDL_KeyboardEvent& event) {
    const auto key = keyOf(event.keysym.sym);
    return key ? Events{input_event::Key{*key, event.state == SDL_PRESSED}} : Events{};
}

// Tells a touch pad, whose fingers do not point at the screen, from a touch screen. InputState
// does not let such fingers act as the mouse.
bool isTouchPad(SDL_TouchID device) {
    // SDL crashes when it is asked about a device before its video has started.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
    return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

Events translate(const SDL_TouchFingerEvent& event, TouchPhase phase, const WindowScale& scale) {
    // SDL gives fingers as fractions of the window from the top left, so the size in units plays
    // no part: y = 0.25 in a window 800 pixels high becomes 0.75 * 800 = 600.
    const Vector2 position = Vector2(event.x, 1 - event.y) * Vector2(scale.pixels);
    return {input_event::Finger{event.fingerId, phase, position, isTouchPad(event.touchId)}};
}

Events translate(const SDL_ControllerButtonEvent& event) {
    const bool down = event.state == SDL_PRESSED;
    if (const auto button = lookUp(PadButtons, event.button)) return {input_event::PadButton{*button, down}};
    const auto push = lookUp(DirectionPad, event.button);
    // A release has to send 0, because InputState keeps an axis at its last value until another
    // event comes.
    return push ? Events{input_event::PadAxis{push->axis, down ? push->value : 0}} : Events{};
}

Events translate(const SDL_ControllerAxisEvent& event) {
    // SDL's range is -32768 to 32767, so the lowest value falls just below -1; InputState clamps
    // it.
    const float value = static_cast<float>(event.value) / SDL_JOYSTICK_AXIS_MAX;
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) return {input_event::PadAxis{GamepadAxis::StickX, value}};
    // SDL counts downwards as positive; the sign is turned so that up is positive, as on the
    // directional pad.
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) return {input_event::PadAxis{GamepadAxis::StickY, -value}};
    // The right stick and the triggers yield no event.
    return {};
}

}  // namespace

Events TranslateInput(const SDL_Event& event, const WindowScale& scale) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return {mouseAt(event.motion.x, event.motion.y, scale)};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return translate(event.button, scale);
        case SDL_MOUSEWHEEL:
            return {input_event::Wheel{{event.wheel.preciseX, event.wheel.preciseY}}};
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return translate(event.key);
        case SDL_TEXTINPUT:
            return {input_event::Text{event.text.text}};
        case SDL_FINGERDOWN:
            // Finger events carry no pressed state, so the phase is chosen here from the event
            // type.
            return translate(event.tfinger, TouchPhase::Began, scale);
        case SDL_FINGERMOTION:
            return translate(event.tfinger, TouchPhase::Moved, scale);
        case SDL_FINGERUP:
            return translate(event.tfinger, TouchPhase::Ended, scale);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return translate(event.cbutton);
        case SDL_CONTROLLERAXISMOTION:
            return translate(event.caxis);
        case SDL_CONTROLLERDEVICEREMOVED:
            // Which pad left is not passed on, so InputState releases every gamepad control.
            return {input_event::PadRemoved{}};
        default:
            return {};
    }
}

}  // namespace kvr::engine
