#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/drawing/material.h"

namespace kvr::ui {

namespace AnimatorExtentions {

/// Null when the animator has no parameter of that name.
const engine::AnimatorParameter* GetProperty(const engine::Animator& animator, std::string_view name);
bool HasProperty(const engine::Animator& animator, std::string_view name);

}  // namespace AnimatorExtentions

/// Lets wired events set one parameter on several animators.
class SetAnimParam : public engine::Component {
public:
    static void Describe(engine::Type<SetAnimParam>& type);

    void Event_SetBoolValue(bool newVal);
    void Event_SetBoolTrue() { Event_SetBoolValue(true); }
    void Event_SetBoolFalse() { Event_SetBoolValue(false); }
    /// Flips each animator's own value.
    void Event_ToggleBoolValue();
    void Event_SetTrigger();
    void Event_ResetTrigger();
    void Event_SetFloatValue(float newVal);
    void Event_SetIntValue(int newVal);

    std::vector<engine::Ref<engine::Animator>> animators;
    std::string paramName;
};

/// Gives a float parameter of its object's animator a new value between 0 and `multiplier` at each interval.
class DiceRoll : public engine::Component {
public:
    static void Describe(engine::Type<DiceRoll>& type);

    /// Warns and disables itself when the animator lacks the parameter.
    void OnCreate() override;
    void OnFrame() override;

    std::string ParameterName = "Random";
    float interval = 0;
    float multiplier = 1;

private:
    engine::Ref<engine::Animator> animator;
    float nextRoll = 0;
};

/// While it is enabled, gives several float parameters new random values, each at its own interval.
class AnimationRandomizer : public engine::Component {
public:
    struct AnimationRandomizerData {
        static void Describe(engine::Type<AnimationRandomizerData>& type);

        engine::Ref<engine::Animator> animator;
        std::string param;
        float interval = 0;
        float min = 0;
        float max = 1;
    };

    static void Describe(engine::Type<AnimationRandomizer>& type);

    void OnEnable() override;
    void OnDisable() override { StopAllRoutines(); }

    std::vector<AnimationRandomizerData> randomizers;
};

/// Lets a clip animate a float of the material of its object's image, by way of `floatValue`.
class ExposeImageProperty : public engine::Component {
public:
    static void Describe(engine::Type<ExposeImageProperty>& type);

    void OnStart() override;
    void OnFrame() override { mat->SetFloat(propertyHash, floatValue); }

    std::string property = "_Dissolver";
    float floatValue = 0;

private:
    engine::Ref<engine::Material> mat;
    int propertyHash = 0;
};

}  // namespace kvr::ui
