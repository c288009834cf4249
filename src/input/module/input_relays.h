/*
 * Declares two components that pass input on as events: one polls a named button each frame, the
 * other is called when its object is selected or deselected and keeps no state.
 */
#pragma once

#include "input/base/event_system_extensions.h"
#include "input/detection/input_detector.h"

namespace kvr::input {

class EventsForButtonPressInput final : public engine::Component {
public:
    static void Describe(engine::Type<EventsForButtonPressInput>& type);

    void OnStart() override;
    void OnFrame() override;

    std::string inputID;
    /// A press counts only while the control is selected, and losing the selection counts as a release.
    bool mustBeSelected = false;
    // If unset, the control on the same object is used; if unset here and below, the start fills
    // both in.
    Ref<engine::Selectable> selectable;
    Ref<InputDetector> inputDetector;
    // True for a press, false for a release.
    engine::Event<bool> onInputPressedChange;

private:
    // The selection as the last frame saw it.
    bool wasSelected = false;
};

class EventsForSelectionState final : public engine::Component,
                                      public engine::ISelectHandler,
                                      public engine::IDeselectHandler {
public:
    static void Describe(engine::Type<EventsForSelectionState>& type);

    void OnSelect(engine::BaseEventData&) override { onSelect.Raise(); }
    void OnDeselect(engine::BaseEventData&) override { onDeselect.Raise(); }

    engine::Event<> onSelect;
    engine::Event<> onDeselect;
};

}  // namespace kvr::input
