#pragma once

#include "core/events/value_events.h"
#include "input/navigation/axial_selection_navigator.h"

namespace kvr::input {

/// Lets a held direction through once in each of the navigator's repeat delays, and the opposite one at once.
class DelayRepeatedInputDirection : public engine::Component {
public:
    static void Describe(engine::Type<DelayRepeatedInputDirection>& type);

    void Event_HandleInput(float direction);

    /// Throws when the scene has no axial navigator.
    void OnStart() override;

    core::EventFloat OnValidInput;

private:
    float minInputThreshold = 0.8F;
    engine::Ref<AxialSelectionNavigator> selectionNavigator;
    /// 1 or -1, until the scaled time below.
    float preventInputDirection = 0;
    float preventedUntil = 0;
};

}  // namespace kvr::input
