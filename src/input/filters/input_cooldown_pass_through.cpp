/*
 * Forwards a value only when more than the cooldown has passed since the last forwarded one.
 */
#include "input/filters/input_cooldown_pass_through.h"

#include "engine/time/time.h"

namespace kvr::input {

using namespace engine;

void InputCooldownPassThrough::Describe(Type<InputCooldownPassThrough>& type) {
    type.Base<Component>()
        .Field("cooldown", &InputCooldownPassThrough::cooldown)
        .Field("inputAction", &InputCooldownPassThrough::inputAction)
        .Operation("PassThrough", &InputCooldownPassThrough::PassThrough);
}

void InputCooldownPassThrough::PassThrough(float value) {
    const float now = Time::Unscaled();
    // Dropped inputs do not extend the wait. With a cooldown of 0.5 after 2.0, an input at exactly
    // 2.5 is still dropped.
    if (now <= lastInput + cooldown) return;
    inputAction.Raise(value);
    lastInput = now;
}

}  // namespace kvr::input
