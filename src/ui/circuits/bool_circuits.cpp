/*
 * Describes four small bool components and holds the two bodies that the header does not. A bool
 * comes in through an input operation or a toggle, and leaves at once as a raised event; between
 * calls none of them remembers a value it was given.
 */
#include "ui/circuits/bool_circuits.h"

#include "core/scene/component_lookup.h"
#include "engine/controls/toggle.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

void InvertBool::Describe(Type<InvertBool>& type) {
    type.Base<Component>()
        .Field("output_InverseValue", &InvertBool::output_InverseValue)
        .Operation("Input_BoolValue", &InvertBool::Input_BoolValue);
}

void BoolEvents::Describe(Type<BoolEvents>& type) {
    type.Base<Component>()
        .Field("output_OnInputTrue", &BoolEvents::output_OnInputTrue)
        .Field("output_OnInputFalse", &BoolEvents::output_OnInputFalse)
        .Operation("Input_BoolValue", &BoolEvents::Input_BoolValue);
}

void TriggerIfTrueOrFalse::Describe(Type<TriggerIfTrueOrFalse>& type) {
    type.Base<Component>()
        .Field("whenTrue", &TriggerIfTrueOrFalse::whenTrue)
        .Field("onTrigger", &TriggerIfTrueOrFalse::onTrigger)
        .Operation("Event_AttemptTrigger", &TriggerIfTrueOrFalse::Event_AttemptTrigger);
}

void TriggerIfTrueOrFalse::Event_AttemptTrigger(bool attemptValue) {
    // With `whenTrue` false, an attempt with false raises the event and one with true does
    // nothing.
    if (attemptValue == whenTrue) onTrigger.Raise();
}

void EventsForToggleState::Describe(Type<EventsForToggleState>& type) {
    type.Base<Component>()
        .Field("onToggleOn", &EventsForToggleState::onToggleOn)
        .Field("onToggleOff", &EventsForToggleState::onToggleOff);
}

void EventsForToggleState::OnStart() {
    // Throws when the object has no `Toggle`. `relay` hears nothing before this line has run.
    core::SceneObjectUtil::GetComponentOrThrow<Toggle>(this)->onValueChanged.Add(this, &EventsForToggleState::relay);
}

}  // namespace kvr::ui
