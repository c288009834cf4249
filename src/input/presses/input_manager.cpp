/*
 * Samples the mouse and the touches once a frame and turns them into a sorted list of held
 * presses, a list of this frame's starts and ends, and an optional cursor. Each reader calls
 * UpdateData first, so the first one in a frame does the work and later ones get the stored
 * results. Events go out last, when all of that state is complete.
 */
#include "input/presses/input_manager.h"

#include <algorithm>

#include "core/events/event_dispatcher.h"
#include "core/logging/debug.h"
#include "core/services/finder.h"
#include "engine/input/input.h"
#include "engine/time/time.h"

namespace kvr::input {

using namespace engine;

void InputManager::Describe(Type<InputManager>& type) {
    type.Base<Component>()
        .Field("simulateMouseWithTouches", &InputManager::simulateMouseWithTouches)
        .Field("disableCursor", &InputManager::disableCursor)
        .Field("mouseTimeout", &InputManager::mouseTimeout);
}

Ref<InputManager> InputManager::Find() {
    return core::Finder::FindOrThrow<InputManager>();
}

void InputManager::UpdateData() {
    // The frame is marked before any sampling. Reading a press calls back into this method, as the
    // sort below does through ComesBefore, and listeners may do so too; those nested calls return
    // here instead of sampling again.
    if (std::exchange(lastUpdated, Time::FrameCount()) == Time::FrameCount()) return;
    const float now = Time::RealSinceStart();
    actions.clear();
    presses.clear();
    sampleMouse(now);
    // While touches count as the mouse, sampling them here too would give one finger two presses.
    if (!simulateMouseWithTouches) sampleTouches(now);
    if (hasCursor(now)) {
        cursor = mouse.Current();
    } else {
        cursor.reset();
    }
    const auto comesBefore = [](const PressPtr& a, const PressPtr& b) { return a->ComesBefore(*b); };
    // Mouse presses are appended before touches, so a finger down since 1.0 would follow a button
    // down since 2.0 without the sort. The stable sort keeps ties in sampling order.
    if (!std::ranges::is_sorted(presses, comesBefore)) std::ranges::stable_sort(presses, comesBefore);
    for (const PressAction& action : actions) announce(action);
}

const std::vector<PressPtr>& InputManager::Presses() {
    UpdateData();
    return presses;
}

PressPtr InputManager::FirstEndedAsItBegan() {
    UpdateData();
    // Actions are cleared each frame, so a start whose press already has its end must have ended
    // in this same frame.
    const auto quick = std::ranges::find_if(
        actions, [](const PressAction& action) { return action.Down && action.Press->Up().has_value(); });
    return quick == actions.end() ? nullptr : quick->Press;
}

const std::optional<InputSample>& InputManager::Cursor() {
    UpdateData();
    return cursor;
}

void InputManager::OnCreate() {
    if (const Ref<IMousePressProvider> provider = GetComponent<IMousePressProvider>()) {
        const auto rule = [provider](auto&&... arguments) { provider->GetMouseActions(arguments...); };
        mouse = MousePressInterpreter(updatePresses(), rule);
    }
    Input::SetSimulateMouseWithTouches(simulateMouseWithTouches);
}

void InputManager::OnFrame() {
    checkMouseSimulation();
    UpdateData();
}

UpdatePresses InputManager::updatePresses() {
    // Others may hold a press for longer than the manager exists, hence the check before the call.
    return [self = Ref(this)] {
        if (self) self->UpdateData();
    };
}

void InputManager::sampleMouse(float now) {
    mouse.Sample(presses);
    actions.insert(actions.end(), mouse.Actions().begin(), mouse.Actions().end());
    const bool moved =
        Input::Touches().empty() && (Input::RawAxisValue("Mouse X") != 0 || Input::RawAxisValue("Mouse Y") != 0);
    // A button that is held still counts as use, so the timeout runs from its release.
    if (moved || !mouse.Actions().empty() || !mouse.ActivePresses().empty()) lastMouseTime = now;
}

void InputManager::sampleTouches(float now) {
    touches.Sample(presses);
    actions.insert(actions.end(), touches.Actions().begin(), touches.Actions().end());
    if (!touches.Actions().empty() || !touches.ActivePresses().empty()) lastTouchTime = now;
}

bool InputManager::hasCursor(float now) const {
    if (disableCursor || !hasFocus || !lastMouseTime) return false;
    // With a timeout of 2, the mouse last used at 10 and a finger at 11, the cursor stays until 12
    // and is gone after it. If no finger has been used, the empty touch time compares as less and
    // the cursor stays.
    return !(lastTouchTime > lastMouseTime && mouseTimeout >= 0 && now > *lastMouseTime + mouseTimeout);
}

void InputManager::announce(const PressAction& action) {
    if (action.Down) {
        core::EventExtensions::DispatchEvent(this, PressStartedEvent(action.Press));
    } else {
        core::EventExtensions::DispatchEvent(this, PressEndedEvent(action.Press));
    }
}

bool InputManager::anyAction(bool down) {
    UpdateData();
    return std::ranges::count(actions, down, &PressAction::Down) > 0;
}

void InputManager::checkMouseSimulation() {
    const bool invalid = Input::SimulateMouseWithTouches() != simulateMouseWithTouches;
    // Logs once for each stretch of mismatch; a frame in which the settings agree arms the report
    // again.
    if (invalid && !simulateInvalidReported) {
        core::Debug::LogErrorFormat("SimulateMouseWithTouches invalid at time {1}. Expected to be {0}",
                                    simulateMouseWithTouches, Time::Now());
    }
    simulateInvalidReported = invalid;
}

}  // namespace kvr::input
