/*
 * Turns named input actions into events in two ways. One component polls an axis every frame in a
 * routine and follows press and release itself. The other waits for a global input action, raises
 * its event and waits again, through a command that can be interrupted.
 */
#include "ui/keys/button_press_events.h"

#include "commands/commands.h"
#include "engine/controls/input_field.h"
#include "engine/events/event_system.h"
#include "engine/input/input.h"
#include "engine/types/type.h"
#include "input/actions/global_input_dispatcher.h"

namespace kvr::ui {

using namespace engine;

using namespace commands;

namespace {

void raise(const PressEvent& event) {
    AxisEventData data;
    event.Raise(data);
}

}  // namespace

void EventOnButtonPress::Describe(Type<EventOnButtonPress>& type) {
    type.Base<Component>()
        .Field("OnDown", &EventOnButtonPress::OnDown)
        .Field("OnRelease", &EventOnButtonPress::OnRelease)
        .Field("ActionName", &EventOnButtonPress::ActionName)
        .Field("OnPress", &EventOnButtonPress::OnPress);
}

Routine EventOnButtonPress::watch() {
    while (true) {
        while (!isPressed()) co_yield NextFrame;
        // With both flags set, one press raises the same event twice, at its start and at its end.
        if (OnDown) raise(OnPress);
        do {
            co_yield NextFrame;
        } while (isPressed());
        if (OnRelease) raise(OnPress);
    }
}

bool EventOnButtonPress::isPressed() const {
    const Ref<EventSystem> system = EventSystem::Current();
    // Without an event system, nothing counts as pressed.
    if (!system || (system->Selected() && system->Selected()->GetComponent<InputField>())) return false;
    // An analogue axis counts from halfway: 0.5 is a press, 0.4 is not.
    return Input::AxisValue(ActionName) >= 0.5F;
}

void EventOnGlobalButtonPress::Describe(Type<EventOnGlobalButtonPress>& type) {
    type.Base<Component>()
        .Field("ActionName", &EventOnGlobalButtonPress::ActionName)
        .Field("OnPress", &EventOnGlobalButtonPress::OnPress);
}

void EventOnGlobalButtonPress::OnEnable() {
    // `Repeat` is given a function, not a finished sequence, so that each round builds a fresh
    // wait.
    StartRoutine(HigherOrder::Repeat([this] { return awaitPress(); }));
}

void EventOnGlobalButtonPress::OnDisable() {
    // Still empty if no round has begun.
    if (innerWait) innerWait->Interrupt();
}

SequencePtr EventOnGlobalButtonPress::awaitPress() {
    // Kept in a member so that `OnDisable` can reach the wait of the current round.
    innerWait = std::make_shared<input::UntilGlobalInputAction>(ActionName) | WithInterrupt();
    return innerWait | ThenMaybe([this] { raise(OnPress); });
}

}  // namespace kvr::ui
