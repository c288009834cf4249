#pragma once

#include <string>

#include "engine/base/exceptions.h"
#include "engine/base/log.h"

namespace kvr::core {

namespace CoreUtils {

/// Only a Windows build could be, and there is none.
inline bool RunningInWine() {
    return false;
}

/// The version of the Windows layer that the app would run under. Where that layer's library is missing, as on
/// this desktop, it throws `LibraryNotFoundException`.
std::string getWineVersion();

/// Mind the sense: this throws when the condition is TRUE.
inline void Assert(bool condition) {
    if (condition) throw engine::Exception("");
}

/// Straight into the engine's log, past the facade.
inline void LogInternal(std::string message) {
    engine::Log::Info(std::move(message));
}

/// The type's own equality; for a pointer or an optional, two empty ones are equal and an empty one equals no other.
template <class T>
bool Equals(const T& a, const T& b) {
    return a == b;
}

/// Throws `InvalidOperationException` when it is called, however deep, from the constructor of a component: work
/// that can fail belongs in its handlers.
void AssertNotBehaviourConstructor();

}  // namespace CoreUtils

namespace MathUtils {

/// The upper bound is tested first, which matters when `min` is above `max`.
constexpr int Clamp(int val, int min, int max) {
    if (val > max) return max;
    return val < min ? min : val;
}

}  // namespace MathUtils
}  // namespace kvr::core
