#pragma once

#include <algorithm>
#include <numbers>

namespace kvr::engine {

inline constexpr float Deg2Rad = std::numbers::pi_v<float> / 180;
inline constexpr float Rad2Deg = 180 / std::numbers::pi_v<float>;

/// Equal to within a millionth of the larger magnitude.
bool Approximately(float a, float b);

/// Unlike `std::clamp` it accepts bounds in the wrong order; `min` is tested first.
template <class T>
constexpr T Clamp(T value, T min, T max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0F, 1.0F);
}

constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}
constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// Where `value` lies between the two, in [0, 1]; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}
/// 1 for zero.
constexpr float Sign(float value) {
    return value >= 0 ? 1.0F : -1.0F;
}

/// Halves go to the even neighbour.
float Round(float value);
/// These saturate at the limits of `int`, and give 0 for a value that is not a number.
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);

/// Wraps into [0, length).
float Repeat(float value, float length);
float MoveTowards(float current, float target, float maxDelta);
/// Critically damped approach to `target`; `velocity` carries the state from call to call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace kvr::engine
