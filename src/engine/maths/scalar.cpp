/*
 * Rounds, compares, wraps and eases single floats, with defined results at the edges of their
 * ranges.
 */
#include "engine/maths/scalar.h"

#include "engine/maths/vector.h"

#include <cmath>
#include <limits>

namespace kvr::engine {
namespace {

int saturate(float whole) {
    using Limits = std::numeric_limits<int>;
    if (std::isnan(whole)) {
        return 0;
    }
    // Clamps as double because float cannot hold the largest int: it would round up to 2147483648,
    // which does not fit.
    return static_cast<int>(Clamp<double>(whole, Limits::min(), Limits::max()));
}

}  // namespace

bool Approximately(float a, float b) {
    const float relative = 1e-6F * std::max(std::abs(a), std::abs(b));
    // The comparison is strict, so the tiny floor is what makes 0 equal to 0.
    return std::abs(b - a) < std::max(relative, 8 * std::numeric_limits<float>::denorm_min());
}

float Round(float value) {
    return std::nearbyint(value);
}
int RoundToInt(float value) {
    return saturate(Round(value));
}
int FloorToInt(float value) {
    return saturate(std::floor(value));
}
int CeilToInt(float value) {
    return saturate(std::ceil(value));
}

float Repeat(float value, float length) {
    const float wrapped = value - std::floor(value / length) * length;
    // Repeat(-1, 3) gives 2. Rounding can land a tiny negative value on `length` itself, and a
    // zero length gives NaN; both become 0.
    return wrapped >= 0 && wrapped < length ? wrapped : 0;
}

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Borrows the vector version with only x in use, then hands the new velocity back for the next
    // call.
    Vector3 state{velocity, 0, 0};
    const Vector3 moved = SmoothDamp(Vector3{current, 0, 0}, Vector3{target, 0, 0}, state, smoothTime, deltaTime);
    velocity = state.x;
    return moved.x;
}

}  // namespace kvr::engine
