#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/maths/curve.h"

// An animator as data; docs/animation.md shows the JSON.
namespace kvr::engine {

struct AnimationKey {
    static void Describe(Type<AnimationKey>& type);

    float time = 0;
    /// Of the field's own type. Nothing stands for the value that the field has as the state is entered.
    Value value;
    /// The pace of the way to this key.
    Easing easing = Easing::InOutCubic;
};

/// One field over time.
struct AnimationTrack {
    static void Describe(Type<AnimationTrack>& type);

    /// The path of an object below the animator's; empty for that one.
    std::string on;
    /// "Transform.position", "Image.color.a", or "active" for the object itself.
    std::string field;
    std::vector<AnimationKey> keys;
};

/// A call of a described operation, on the nearest object at or above `on` that has it.
struct AnimationEvent {
    static void Describe(Type<AnimationEvent>& type);

    float time = 0;
    std::string call;
    Value with;
    std::string on;
};

/// "Visible", "!Visible", or a comparison such as "Count > 2".
struct AnimationCondition {
    static void Describe(Type<AnimationCondition>& type);

    bool HoldsFor(float value) const;

    std::string parameter;
    std::string comparison = "!=";
    float threshold = 0;
};

struct AnimationTransition {
    static void Describe(Type<AnimationTransition>& type);

    std::string to;
    /// All must hold. Taking the transition consumes the triggers among them.
    std::vector<AnimationCondition> when;
    /// Waits for the clip's end, as one without conditions does.
    bool atEnd = false;
};

/// A clip, and the ways out of it.
struct AnimationState {
    static void Describe(Type<AnimationState>& type);

    std::string name;
    /// At least the time of the last key or event.
    float duration = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
    std::vector<AnimationTransition> transitions;

private:
    void tidy();
};

/// A state machine; it begins in its first state.
struct AnimationLayer {
    static void Describe(Type<AnimationLayer>& type);

    std::vector<AnimationState> states;
    /// Ways out of every state, tried before that state's own.
    std::vector<AnimationTransition> anyState;
};

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
BOOST_DESCRIBE_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)

struct AnimatorParameter {
    static void Describe(Type<AnimatorParameter>& type);

    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float value = 0;
};

class AnimatorController final : public Asset {
public:
    static void Describe(Type<AnimatorController>& type);

    /// The parameters, with their first values.
    std::vector<AnimatorParameter> inputs;
    std::vector<AnimationLayer> layers;

private:
    void validate();
};

}  // namespace kvr::engine
