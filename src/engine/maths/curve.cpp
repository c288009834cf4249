/*
 * Computes the pace of animations in two ways: named easings over a share of time, and curves
 * through timed keys. The easings are built from a few "in" shapes, which `out` and `inOut`
 * mirror. Curves find the two keys around a time and blend them with their slopes.
 */
#include "engine/maths/curve.h"

#include "engine/maths/scalar.h"

#include <cmath>

namespace kvr::engine {
namespace {

using EaseIn = float (*)(float);

float quad(float t) {
    return t * t;
}
float cubic(float t) {
    return t * t * t;
}
float quint(float t) {
    return cubic(t) * quad(t);
}
float sine(float t) {
    // The end is given outright because the cosine of a rounded 90 degrees is not exactly zero.
    return t >= 1 ? 1 : 1 - std::cos(t * 90 * Deg2Rad);
}

float back(float t) {
    constexpr float tenPercentOvershoot = 1.70158F;
    // The result dips below zero before it rises: about -0.088 at t = 0.5.
    return cubic(t) + tenPercentOvershoot * (cubic(t) - quad(t));
}

float out(EaseIn ease, float t) {
    return 1 - ease(1 - t);
}
float inOut(EaseIn ease, float t) {
    // Each half runs the shape at double speed and half height. For `quad` at 0.75 that is 1 -
    // 0.25 / 2 = 0.875.
    return t < 0.5F ? ease(2 * t) / 2 : 1 - ease(2 - 2 * t) / 2;
}

float hermite(const Keyframe& from, const Keyframe& to, float time) {
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) {
        return from.value;
    }
    const float span = to.time - from.time;
    const float t = InverseLerp(from.time, to.time, time);
    // Slopes are value per unit of time, hence the later factor `span`. From (0, 0) to (2, 4) with
    // slopes of 2, time 0.5 gives 0.625 from the values and 0.375 from the bend: 1, as on a
    // straight line.
    const float bend = from.outTangent * t * quad(1 - t) - to.inTangent * quad(t) * (1 - t);
    return LerpUnclamped(from.value, to.value, 3 * quad(t) - 2 * cubic(t)) + bend * span;
}

}  // namespace

float Ease(Easing easing, float t) {
    t = Clamp01(t);
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::Step:
            // Stays 0 until t is exactly 1.
            return std::floor(t);
        case Easing::InQuad:
            return quad(t);
        case Easing::OutQuad:
            return out(quad, t);
        case Easing::InOutQuad:
            return inOut(quad, t);
        case Easing::InCubic:
            return cubic(t);
        case Easing::OutCubic:
            return out(cubic, t);
        case Easing::InOutCubic:
            return inOut(cubic, t);
        case Easing::InSine:
            return sine(t);
        case Easing::OutSine:
            return out(sine, t);
        case Easing::InOutSine:
            return inOut(sine, t);
        case Easing::OutQuint:
            return out(quint, t);
        case Easing::InBack:
            return back(t);
        case Easing::OutBack:
            return out(back, t);
    }
    return t;
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float slope = timeStart == timeEnd ? 0 : (valueEnd - valueStart) / (timeEnd - timeStart);
    return {{{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // The tangents keep their default of 0, which makes both ends level.
    return {{{timeStart, valueStart}, {timeEnd, valueEnd}}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    // Looking for a strictly later key means that, of several keys at one time, the last takes
    // effect there, and that `hermite` gets a span above zero.
    const auto next = std::ranges::find_if(keys, [time](const Keyframe& key) { return key.time > time; });
    if (next == keys.end()) {
        return keys.back().value;
    }
    return next == keys.begin() ? next->value : hermite(*(next - 1), *next, time);
}

}  // namespace kvr::engine
