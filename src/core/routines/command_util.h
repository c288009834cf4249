#pragma once

#include "engine/routines/task.h"

/// Runs step sequences on a timer, with no component and no executor. The first step runs inside the call and each
/// next one at least 10 ms later, on the main thread; what they yield is ignored. A run cannot be stopped.
namespace kvr::core::CommandUtil {

/// While set, no run takes a further step.
bool Paused();
void SetPaused(bool paused);

/// The task fails with what a step throws.
engine::Task<> RunCoroutine(engine::SequencePtr routine);
/// What a step throws is logged.
void Execute(engine::SequencePtr routine);

}  // namespace kvr::core::CommandUtil
