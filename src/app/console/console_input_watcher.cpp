/*
 * Checks key, fingers and gamepad axes each frame and toggles the console at most once, even if
 * several apply.
 */
#include "app/console/console_input_watcher.h"

#include <algorithm>

#include "app/diagnostics/diagnostics_display.h"
#include "engine/input/input.h"
#include "engine/maths/scalar.h"

namespace kvr::app {

using namespace engine;

void ConsoleInputWatcher::Describe(Type<ConsoleInputWatcher>& type) {
    type.Base<Component>()
        .Field("keyboardKey", &ConsoleInputWatcher::keyboardKey)
        .Field("touchScreenReq", &ConsoleInputWatcher::touchScreenReq)
        .Field("joystickAxes", &ConsoleInputWatcher::joystickAxes)
        .Field("innerPanel", &ConsoleInputWatcher::innerPanel)
        .Operation("ToggleConsole", &ConsoleInputWatcher::ToggleConsole);
}

void ConsoleInputWatcher::OnFrame() {
    const FingerCount fingers = DiagnosticsDisplay::GetFingerCount();
    const auto isPushed = [](const std::string& axis) { return !Approximately(Input::AxisValue(axis), 0.0F); };
    // Needs a new touch, so resting fingers do not toggle again: with 3 required, the third one
    // toggles.
    const bool touched = fingers.touchBegan && fingers.down >= touchScreenReq;
    // Without the check for an empty list, having no axes would toggle in every frame.
    const bool pushed = !joystickAxes.empty() && std::ranges::all_of(joystickAxes, isPushed);
    // The key acts on release, so holding it does not repeat.
    if (Input::KeyWentUp(keyboardKey) || touched || pushed) ToggleConsole();
}

}  // namespace kvr::app
