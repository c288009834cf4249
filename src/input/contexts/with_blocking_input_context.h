#pragma once

#include <limits>
#include <memory>

#include "commands/base/command.h"
#include "commands/base/decorator.h"
#include "input/contexts/input_context.h"

namespace kvr::input {

// Descriptions show this class's name, which is that of the decorator that makes it.
namespace blocks {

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

}  // namespace blocks

/// Takes selection, navigation and every input action away from the rest of the interface while the work runs.
commands::DecoratorTo<std::shared_ptr<blocks::WithBlockingInputContext>> WithBlockingInputContext();

}  // namespace kvr::input
