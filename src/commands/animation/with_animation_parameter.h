#pragma once

#include <string>

#include "commands/base/decorator.h"
#include "commands/base/failable.h"

namespace kvr::engine {
class Animator;
}

namespace kvr::commands {

/// Holds an animator's flag at `state` while the work runs, and for `minDuration` scaled seconds at least.
/// The outcome is that of the work.
DecoratorTo<FailableCommandPtr> WithAnimationParameter(engine::Ref<engine::Animator> animator,
                                                       std::string parameterName, bool state, int minDuration = 0);

}  // namespace kvr::commands
