#pragma once

#include "core/events/value_events.h"
#include "engine/scene/component.h"

namespace kvr::input {

/// Lets an input through at most once in each cooldown, in unscaled time; the first cooldown runs from start-up.
class InputCooldownPassThrough : public engine::Component {
public:
    static void Describe(engine::Type<InputCooldownPassThrough>& type);

    void PassThrough(float value);

    core::EventFloat inputAction;

private:
    float cooldown = 0;
    float lastInput = 0;
};

}  // namespace kvr::input
