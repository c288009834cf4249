/*
 * Thins out a stream of direction values: one that passes is raised again through OnValidInput and
 * blocks its own sign for the navigator's repeat delay.
 */
#include "input/filters/delay_repeated_input_direction.h"

#include "core/services/finder.h"
#include "engine/time/time.h"

namespace kvr::input {

using namespace engine;

void DelayRepeatedInputDirection::Describe(Type<DelayRepeatedInputDirection>& type) {
    type.Base<Component>()
        .Field("minInputThreshold", &DelayRepeatedInputDirection::minInputThreshold)
        .Field("OnValidInput", &DelayRepeatedInputDirection::OnValidInput)
        .Operation("Event_HandleInput", &DelayRepeatedInputDirection::Event_HandleInput);
}

void DelayRepeatedInputDirection::Event_HandleInput(float direction) {
    if (!selectionNavigator || std::abs(direction) < minInputThreshold) return;
    // With a delay of 0.5, a pass at 1.0 blocks that sign until 1.5. An opposite input at 1.2
    // passes and replaces the block, so the first sign is free again.
    if (Sign(direction) == preventInputDirection && Time::Now() < preventedUntil) return;
    preventInputDirection = Sign(direction);
    preventedUntil = Time::Now() + selectionNavigator->repeatDelay;
    OnValidInput.Raise(direction);
}

void DelayRepeatedInputDirection::OnStart() {
    core::Finder::FindOrThrow(selectionNavigator);
}

}  // namespace kvr::input
