#pragma once

#include <limits>

#include "commands/base/command.h"
#include "input/contexts/input_context.h"

namespace kvr::input {

/// Runs work under a context that outranks all others and allows nothing; it is removed however the work ends.
/// Without a context manager the work does not run.
class WithBlockingInputContext final : public commands::Command {
public:
    explicit WithBlockingInputContext(engine::SequencePtr work) : innerCommand(commands::AsCommand(std::move(work))) {}

    const InputContextPtr BlockingContext = InputContext::GetBlockingInputContext(std::numeric_limits<int>::max());

private:
    engine::Routine execute() override;

    commands::CommandPtr innerCommand;
};

}  // namespace kvr::input
