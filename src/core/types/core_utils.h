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

/// Mind the sense: this throws when the condition is TRUE.
inline void Assert(bool condition) {
    if (condition) throw engine::Exception("");
}

/// Straight into the engine's log, past the facade.
inline void LogInternal(std::string message) {
    engine::Log::Info(std::move(message));
}

}  // namespace CoreUtils

namespace MathUtils {

/// The upper bound is tested first, which matters when `min` is above `max`.
constexpr int Clamp(int val, int min, int max) {
    if (val > max) return max;
    return val < min ? min : val;
}

}  // namespace MathUtils
}  // namespace kvr::core
