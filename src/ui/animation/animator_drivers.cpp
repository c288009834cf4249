/*
 * Components that drive animator and material parameters from events, timers or clips.
 * SetAnimParam passes an event's value on to each listed animator. DiceRoll rolls in its own frame
 * step, while AnimationRandomizer starts one routine per entry. ExposeImageProperty resolves its
 * material and property id at start, and its frame step relies on both.
 */
#include "ui/animation/animator_drivers.h"

#include <algorithm>

#include "core/logging/debug.h"
#include "core/scene/component_lookup.h"
#include "engine/canvas/graphics/image.h"
#include "engine/random/random.h"
#include "engine/routines/routine.h"
#include "engine/time/time.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

using core::SceneObjectUtil::GetComponentOrThrow;

namespace {

// Takes the entry by value, so the coroutine keeps its own copy. Edits to the `randomizers` list
// therefore show only after the component is enabled again. The loop has no end of its own;
// OnDisable stops it.
Routine keepRolling(AnimationRandomizer::AnimationRandomizerData roll) {
    while (true) {
        // Set before the wait, so the first value does not have to wait for an interval to pass.
        roll.animator->SetFloat(roll.param, Random::Range(roll.min, roll.max));
        co_yield WaitForSeconds{roll.interval};
    }
}

}  // namespace

const AnimatorParameter* AnimatorExtentions::GetProperty(const Animator& animator, std::string_view name) {
    const auto found = std::ranges::find(animator.Parameters(), name, &AnimatorParameter::name);
    return found == animator.Parameters().end() ? nullptr : &*found;
}

bool AnimatorExtentions::HasProperty(const Animator& animator, std::string_view name) {
    return GetProperty(animator, name) != nullptr;
}

void SetAnimParam::Describe(Type<SetAnimParam>& type) {
    type.Base<Component>()
        .Field("animators", &SetAnimParam::animators)
        .Field("paramName", &SetAnimParam::paramName)
        .Operation("Event_SetBoolValue", &SetAnimParam::Event_SetBoolValue)
        .Operation("Event_SetBoolTrue", &SetAnimParam::Event_SetBoolTrue)
        .Operation("Event_SetBoolFalse", &SetAnimParam::Event_SetBoolFalse)
        .Operation("Event_ToggleBoolValue", &SetAnimParam::Event_ToggleBoolValue)
        .Operation("Event_SetTrigger", &SetAnimParam::Event_SetTrigger)
        .Operation("Event_ResetTrigger", &SetAnimParam::Event_ResetTrigger)
        .Operation("Event_SetFloatValue", &SetAnimParam::Event_SetFloatValue)
        .Operation("Event_SetIntValue", &SetAnimParam::Event_SetIntValue);
}

void SetAnimParam::Event_SetBoolValue(bool newVal) {
    for (const auto& animator : animators) animator->SetBool(paramName, newVal);
}

void SetAnimParam::Event_ToggleBoolValue() {
    // Animators that disagree keep disagreeing: true and false become false and true.
    for (const auto& animator : animators) animator->SetBool(paramName, !animator->GetBool(paramName));
}

void SetAnimParam::Event_SetTrigger() {
    for (const auto& animator : animators) animator->SetTrigger(paramName);
}

void SetAnimParam::Event_ResetTrigger() {
    for (const auto& animator : animators) animator->ResetTrigger(paramName);
}

void SetAnimParam::Event_SetFloatValue(float newVal) {
    for (const auto& animator : animators) animator->SetFloat(paramName, newVal);
}

void SetAnimParam::Event_SetIntValue(int newVal) {
    for (const auto& animator : animators) animator->SetInteger(paramName, newVal);
}

void DiceRoll::Describe(Type<DiceRoll>& type) {
    type.Base<Component>()
        .Field("ParameterName", &DiceRoll::ParameterName)
        .Field("interval", &DiceRoll::interval)
        .Field("multiplier", &DiceRoll::multiplier);
}

void DiceRoll::OnCreate() {
    GetComponentOrThrow(this, animator);
    // The check goes by name alone; the parameter's type is not looked at.
    if (AnimatorExtentions::HasProperty(*animator, ParameterName)) return;
    core::Debug::LogWarningFormat("DiceRoll is attached to an animator that has no '{0}' parameter.", ParameterName);
    // Keeps OnFrame from writing to a parameter that is not there.
    SetEnabled(false);
}

void DiceRoll::OnFrame() {
    // Before the roll is due, this asks to be woken at that time and leaves the value alone.
    // `nextRoll` starts at 0, so the first frame does not wait for an interval.
    if (Time::Now() < nextRoll) return Time::WakeAt(nextRoll);
    animator->SetFloat(ParameterName, Random::Value() * multiplier);
    // Counted from the present time, not from the time the roll was due: with an interval of 1, a
    // roll due at 2.0 that happens at 2.1 puts the next at 3.1. An interval of 0 rolls at every
    // frame step.
    nextRoll = Time::Now() + interval;
}

void AnimationRandomizer::AnimationRandomizerData::Describe(Type<AnimationRandomizerData>& type) {
    type.Field("animator", &AnimationRandomizerData::animator)
        .Field("param", &AnimationRandomizerData::param)
        .Field("interval", &AnimationRandomizerData::interval)
        .Field("min", &AnimationRandomizerData::min)
        .Field("max", &AnimationRandomizerData::max);
}

void AnimationRandomizer::Describe(Type<AnimationRandomizer>& type) {
    type.Base<Component>().Field("randomizers", &AnimationRandomizer::randomizers);
}

void AnimationRandomizer::OnEnable() {
    // One routine for each entry lets intervals of 1 and 3 seconds run side by side without
    // delaying each other.
    for (const AnimationRandomizerData& roll : randomizers) StartRoutine(keepRolling(roll));
}

void ExposeImageProperty::Describe(Type<ExposeImageProperty>& type) {
    type.Base<Component>()
        .Field("property", &ExposeImageProperty::property)
        .Field("floatValue", &ExposeImageProperty::floatValue);
}

void ExposeImageProperty::OnStart() {
    // Throws when the object has no image, since OnFrame uses the material without a check.
    mat = GetComponentOrThrow<Image>(this)->MaterialForRendering();
    // Resolved once, so a later change of `property` has no effect on the running component.
    propertyHash = Material::PropertyToID(property);
}

}  // namespace kvr::ui
