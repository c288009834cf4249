#pragma once

#include <functional>
#include <typeinfo>

#include "commands/base/failable.h"

// The commands that chains are made of: `Until(isPressed) | Then(fire) | Then(While(isPressed))`.
namespace kvr::commands {

/// Ends in its first step.
[[nodiscard]] CommandPtr Noop();

/// Calls the action and ends, all in its first step.
[[nodiscard]] CommandPtr AtomicAction(std::function<void()> action);
/// The same, described by the callable that the action calls.
[[nodiscard]] CommandPtr AtomicAction(std::function<void()> action, const std::type_info& callable);

/// Waits in unscaled time, and always succeeds.
[[nodiscard]] FailableCommandPtr Wait(float seconds);

/// Both ask once in every step, the first included.
[[nodiscard]] CommandPtr Until(std::function<bool()> condition);
[[nodiscard]] CommandPtr While(std::function<bool()> condition);

/// Ends once a command that someone else runs has completed.
[[nodiscard]] CommandPtr WaitFor(CommandPtr awaited);

/// Reports in every step how much of the duration had passed one step earlier, so it starts with 0 and never
/// reports 1. The first form measures in scaled time.
[[nodiscard]] CommandPtr InverseLerpOverTime(float durationSecs, std::function<void(float)> onTick);
[[nodiscard]] CommandPtr InverseLerpOverTime(float durationSecs, std::function<float()> getTime,
                                             std::function<void(float)> onTick);

namespace HigherOrder {

/// Runs one generated command after another, for ever. Each must yield at least once.
engine::Routine Repeat(std::function<engine::SequencePtr()> generator);

}  // namespace HigherOrder
}  // namespace kvr::commands
