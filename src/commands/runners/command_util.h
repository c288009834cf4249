#pragma once

#include "commands/base/command.h"
#include "engine/routines/scheduler.h"

/// Where feature code starts work: a command, a routine or a chain. Each throws when the scene lacks its runner.
namespace kvr::commands::CommandUtil {

/// Runs the work beside all other work; its first step runs inside this call. Yield the answer to wait for its end.
engine::RoutineHandle Execute(engine::SequencePtr work);

/// Runs the work after everything that the scene's queue already holds.
void Enqueue(engine::SequencePtr work);

}  // namespace kvr::commands::CommandUtil
