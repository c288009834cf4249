#pragma once

// Everything needed to write a command, chain it and start it:
//
//     CommandUtil::Execute(fadeOut() | Then(load) | WithExceptionHandling() | InterruptAfter(5) | OrElse(showError));

#include "commands/animation/with_animation_parameter.h"
#include "commands/base/failable.h"
#include "commands/blocks/groups.h"
#include "commands/blocks/leaves.h"
#include "commands/chains/outcomes.h"
#include "commands/chains/then.h"
#include "commands/chains/wrappers.h"
#include "commands/failures/interruption.h"
#include "commands/runners/command_util.h"
