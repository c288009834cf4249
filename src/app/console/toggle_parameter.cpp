/*
 * Flips a boolean animator parameter from the keyboard or from a multi-finger tap. The key version
 * polls the input in each frame. The tap version subscribes to gestures once the input manager is
 * ready, remembers the first touch when the gesture starts, and decides when it ends. Both finish
 * in flip, which needs an Animator on the same object and throws without one.
 */
#include "app/console/toggle_parameter.h"

#include <algorithm>

#include "core/events/event_dispatcher.h"
#include "core/scene/scene_object_util.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "input/clicks/click_dispatcher.h"
#include "input/filters/press_filters.h"
#include "input/gestures/multitouch_input_manager.h"

namespace kvr::app {

using namespace engine;

namespace {

void flip(const Component& holder, const std::string& flag) {
    const auto animator = core::SceneObjectUtil::GetComponentOrThrow<Animator>(holder.sceneObject());
    animator->SetBool(flag, !animator->GetBool(flag));
}

}  // namespace

void ToggleParameterOnKeyPress::Describe(Type<ToggleParameterOnKeyPress>& type) {
    type.Base<Component>()
        .Field("KeyCombination", &ToggleParameterOnKeyPress::KeyCombination)
        .Field("ParameterName", &ToggleParameterOnKeyPress::ParameterName);
}

// Fires in the frame in which the first key of a fully held combination is let go. With Ctrl and D
// held, releasing D flips the flag; releasing Ctrl later does not, because D is by then neither
// held nor just released. An empty combination does nothing, as no key of it can go up.
void ToggleParameterOnKeyPress::OnFrame() {
    const auto wasDown = [](KeyCode key) { return Input::KeyHeld(key) || Input::KeyWentUp(key); };
    if (std::ranges::any_of(KeyCombination, Input::KeyWentUp) && std::ranges::all_of(KeyCombination, wasDown)) {
        flip(*this, ParameterName);
    }
}

void ToggleParameterOnTap::Describe(Type<ToggleParameterOnTap>& type) {
    type.Base<Component>()
        .Field("parameterName", &ToggleParameterOnTap::parameterName)
        .Field("tapCount", &ToggleParameterOnTap::tapCount);
}

Routine ToggleParameterOnTap::listen() {
    using core::EventExtensions::AddListener;
    // The gestures are asked for only after the manager reports that it is initialized, hence the
    // wait before the listeners are added.
    const auto fingers = input::MultitouchInputManager::Find();
    while (!fingers->Initialized()) co_yield NextFrame;
    AddListener<input::GestureStartedEvent>(fingers->GetGesture(tapCount), this, &ToggleParameterOnTap::onStarted);
    AddListener<input::GestureEndedEvent>(fingers->GetGesture(tapCount), this, &ToggleParameterOnTap::onEnded);
    // One finger more spoils the tap: with tapCount 3, the start of the four-finger gesture clears
    // firstTouch, and onEnded then finds nothing to do.
    AddListener<input::GestureStartedEvent>(fingers->GetGesture(tapCount + 1), this, &ToggleParameterOnTap::cancel);
}

void ToggleParameterOnTap::onStarted(input::GestureStartedEvent& event) {
    startTime = Time::Unscaled();
    firstTouch = event.Gesture->GetPress(0);
}

void ToggleParameterOnTap::onEnded() {
    // Taking the touch out of the field ends the tap on every path below, so a second end event
    // cannot flip the flag again.
    const input::PressPtr touch = std::exchange(firstTouch, nullptr);
    if (!touch || Time::Unscaled() - startTime >= input::ClickDispatcher::Find()->ClickTimeout()) return;
    const auto accepts = [&](const Ref<input::PressFilter>& filter) { return filter->Matches(touch); };
    // With no filters on the object the condition holds, and the tap is accepted.
    if (std::ranges::all_of(sceneObject().GetComponents<input::PressFilter>(), accepts)) flip(*this, parameterName);
}

}  // namespace kvr::app
