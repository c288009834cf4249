#pragma once

#include <boost/describe/enum.hpp>
#include <vector>

namespace kvr::engine {

/// The pace of a move. "In" starts slowly, "Out" ends slowly, "Back" overshoots, "Step" jumps at the end.
BOOST_DEFINE_ENUM_CLASS(Easing, Linear, Step, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine,
                        OutSine, InOutSine, OutQuint, InBack, OutBack)

/// How far a move has come at the share `t` of its time; `t` is clamped to [0, 1].
float Ease(Easing easing, float t);

/// A point of a curve, with the slopes at which the curve arrives and leaves. An infinite slope holds the value.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const Keyframe&) const = default;
};

/// A smooth curve through keys in order of time; it is level before the first and after the last.
struct AnimationCurve {
    std::vector<Keyframe> keys;

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    /// 0 for a curve without keys.
    float Evaluate(float time) const;
    /// The time of the last key.
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

    bool operator==(const AnimationCurve&) const = default;
};

template <class T>
class Type;
void Describe(Type<Keyframe>& type);
void Describe(Type<AnimationCurve>& type);

}  // namespace kvr::engine
