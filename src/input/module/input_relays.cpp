/*
 * Turns polled button input, and the selection callbacks, into events that can be wired up on an
 * object. The button relay fills in its missing references at the start, then compares input and
 * selection with the last frame's.
 */
#include "input/module/input_relays.h"

namespace kvr::input {

using namespace engine;

void EventsForButtonPressInput::Describe(Type<EventsForButtonPressInput>& type) {
    type.Base<Component>()
        .Field("inputID", &EventsForButtonPressInput::inputID)
        .Field("mustBeSelected", &EventsForButtonPressInput::mustBeSelected)
        .Field("selectable", &EventsForButtonPressInput::selectable)
        .Field("inputDetector", &EventsForButtonPressInput::inputDetector)
        .Field("onInputPressedChange", &EventsForButtonPressInput::onInputPressedChange);
}

void EventsForButtonPressInput::OnStart() {
    if (!inputDetector) inputDetector = OnEventSystem<InputDetector>();
    if (!selectable) selectable = GetComponent<Selectable>();
}

void EventsForButtonPressInput::OnFrame() {
    const Ref<EventSystem> eventSystem = EventSystem::Current();
    // Returning here leaves wasSelected as it was, so a loss of selection in the meantime is
    // noticed in the next full frame.
    if (!eventSystem || !inputDetector) return;
    const bool selected = selectable && eventSystem->Selected() == ObjectOf(selectable);
    // The exchange stores this frame's state and yields the last one, so this is true for one
    // frame only.
    const bool lostSelection = std::exchange(wasSelected, selected) && !selected;
    if (inputDetector->ButtonWasPressed(inputID) && (selected || !mustBeSelected)) onInputPressedChange.Raise(true);
    // With mustBeSelected, moving the selection away during a hold raises false, and letting go
    // later raises it again; listeners must bear the repeat.
    if (inputDetector->ButtonWasReleased(inputID) || (mustBeSelected && lostSelection))
        onInputPressedChange.Raise(false);
}

void EventsForSelectionState::Describe(Type<EventsForSelectionState>& type) {
    type.Base<Component>()
        .Field("onSelect", &EventsForSelectionState::onSelect)
        .Field("onDeselect", &EventsForSelectionState::onDeselect);
}

}  // namespace kvr::input
