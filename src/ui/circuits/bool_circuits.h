#pragma once

#include "core/events/value_events.h"
#include "engine/scene/component.h"

namespace kvr::ui {

/// Passes on the opposite of what it is given.
class InvertBool : public engine::Component {
public:
    static void Describe(engine::Type<InvertBool>& type);

    void Input_BoolValue(bool value) { output_InverseValue.Raise(!value); }

    core::EventBool output_InverseValue;
};

/// Turns a bool into one of two events.
class BoolEvents : public engine::Component {
public:
    static void Describe(engine::Type<BoolEvents>& type);

    void Input_BoolValue(bool value) { (value ? output_OnInputTrue : output_OnInputFalse).Raise(); }

    engine::Event<> output_OnInputTrue;
    engine::Event<> output_OnInputFalse;
};

/// Raises its event when it is given the value of `whenTrue`.
class TriggerIfTrueOrFalse : public engine::Component {
public:
    static void Describe(engine::Type<TriggerIfTrueOrFalse>& type);

    void Event_AttemptTrigger(bool attemptValue);

    bool whenTrue = true;
    engine::Event<> onTrigger;
};

/// Turns each change of the toggle on its object into one of two events; the first state raises neither.
class EventsForToggleState : public engine::Component {
public:
    static void Describe(engine::Type<EventsForToggleState>& type);

    void OnStart() override;

    engine::Event<> onToggleOn;
    engine::Event<> onToggleOff;

private:
    void relay(bool isOn) { (isOn ? onToggleOn : onToggleOff).Raise(); }
};

}  // namespace kvr::ui
