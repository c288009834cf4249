/*
 * Describes the controller's data for reading, and puts it in the shape that playback relies on.
 * Conditions are parsed from short texts, each state sorts its keys and events after it is read,
 * and the controller then checks the names that its transitions use. Errors in the data are thrown
 * as FormatException here, so the animator can search by name and index without checks of its own.
 */
#include "engine/animation/animator_controller.h"

#include <fmt/core.h>

#include <sstream>

namespace kvr::engine {
namespace {

// A bare name compares with the default threshold 0: "Visible" becomes Visible != 0 and "!Visible"
// becomes Visible == 0. "Count > 2" gives the parameter Count, the sign > and the threshold 2. The
// parts must be separated by spaces, as the stream reads word by word.
AnimationCondition parseCondition(std::string_view text) {
    const bool negated = text.starts_with('!');
    AnimationCondition condition{.comparison = negated ? "==" : "!="};
    std::istringstream words{std::string(text.substr(negated))};
    words >> condition.parameter;
    // The stream is at its end if the name was the whole text; otherwise a sign and a number must
    // follow.
    if (words.eof()) return condition;
    words >> condition.comparison >> condition.threshold;
    const std::string& sign = condition.comparison;
    // A sign without a number fails here, and so does a negated comparison such as "!Count > 2".
    if (words.fail() || negated || !(sign == "==" || sign == "!=" || sign == "<" || sign == ">")) {
        throw FormatException(fmt::format("\"{}\" is no condition.", text));
    }
    return condition;
}

void requireNamed(const auto& items, const std::string& name, const char* kind) {
    if (std::ranges::any_of(items, [&](const auto& item) { return item.name == name; })) return;
    throw FormatException(fmt::format("There is no {} \"{}\".", kind, name));
}

}  // namespace

void AnimationKey::Describe(Type<AnimationKey>& type) {
    type.Field("time", &AnimationKey::time).Field("value", &AnimationKey::value).Field("easing", &AnimationKey::easing);
}

void AnimationTrack::Describe(Type<AnimationTrack>& type) {
    type.Field("on", &AnimationTrack::on).Field("field", &AnimationTrack::field).Field("keys", &AnimationTrack::keys);
}

void AnimationEvent::Describe(Type<AnimationEvent>& type) {
    type.Field("time", &AnimationEvent::time)
        .Field("call", &AnimationEvent::call)
        .Field("with", &AnimationEvent::with)
        .Field("on", &AnimationEvent::on);
}

void AnimationCondition::Describe(Type<AnimationCondition>& type) {
    type.AsText(parseCondition);
}

bool AnimationCondition::HoldsFor(float value) const {
    if (comparison == "<") return value < threshold;
    if (comparison == ">") return value > threshold;
    // Serves both remaining signs. For a value of 1 and a threshold of 0, the equality is false,
    // which matches "!=" and not "==".
    return (value == threshold) == (comparison == "==");
}

void AnimationTransition::Describe(Type<AnimationTransition>& type) {
    type.Field("to", &AnimationTransition::to)
        .Field("when", &AnimationTransition::when)
        .Field("atEnd", &AnimationTransition::atEnd);
}

void AnimationState::Describe(Type<AnimationState>& type) {
    type.Field("name", &AnimationState::name)
        .Field("duration", &AnimationState::duration)
        .Field("loop", &AnimationState::loop)
        .Field("tracks", &AnimationState::tracks)
        .Field("events", &AnimationState::events)
        .Field("transitions", &AnimationState::transitions)
        .AfterRead(&AnimationState::tidy);
}

// Sorts by time because BoundTrack searches the keys by halves and the animator walks the events
// in order. The sort is stable, so keys at the same time keep their order and can make a jump. The
// duration only grows: a state of 1 whose last key is at 1.5 lasts 1.5.
void AnimationState::tidy() {
    for (AnimationTrack& track : tracks) {
        // Later code reads the first and last key without asking, so an empty track must stop
        // here.
        if (track.keys.empty()) throw FormatException(fmt::format("The track of {} has no keys.", track.field));
        std::ranges::stable_sort(track.keys, {}, &AnimationKey::time);
        duration = std::max(duration, track.keys.back().time);
    }
    std::ranges::stable_sort(events, {}, &AnimationEvent::time);
    if (!events.empty()) duration = std::max(duration, events.back().time);
}

void AnimationLayer::Describe(Type<AnimationLayer>& type) {
    type.Field("states", &AnimationLayer::states).Field("anyState", &AnimationLayer::anyState);
}

void AnimatorParameter::Describe(Type<AnimatorParameter>& type) {
    type.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("value", &AnimatorParameter::value);
}

void AnimatorController::Describe(Type<AnimatorController>& type) {
    type.Base<Asset>()
        .Field("inputs", &AnimatorController::inputs)
        .Field("layers", &AnimatorController::layers)
        .AfterRead(&AnimatorController::validate);
}

void AnimatorController::validate() {
    for (const AnimationLayer& layer : layers) {
        // The animator begins in state 0 of each layer, so there must be one.
        if (layer.states.empty()) throw FormatException("A layer needs a state.");
        std::vector<AnimationTransition> all = layer.anyState;
        for (const AnimationState& state : layer.states) std::ranges::copy(state.transitions, std::back_inserter(all));
        for (const AnimationTransition& transition : all) {
            // Targets are looked up within the same layer; a transition cannot lead into another
            // one.
            requireNamed(layer.states, transition.to, "state");
            for (const AnimationCondition& condition : transition.when)
                requireNamed(inputs, condition.parameter, "input");
        }
    }
}

}  // namespace kvr::engine
