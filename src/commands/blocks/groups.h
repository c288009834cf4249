#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "commands/base/command.h"

namespace kvr::commands {

/// Steps its items itself, one after another, and loses no frame between two.
class ExecuteSerial final : public Command {
public:
    explicit ExecuteSerial(std::vector<engine::SequencePtr> commands) : commands(std::move(commands)) {}

    std::string ToString() const override;

private:
    engine::Routine execute() override;

    std::vector<engine::SequencePtr> commands;
};

/// Starts its commands through the executor, in order, and waits for all. They go on if it is dropped.
class ExecuteParallel final : public Command {
public:
    using Source = std::function<std::vector<CommandPtr>()>;

    /// The source is asked at the first step. The stagger is the scaled time between two starts.
    explicit ExecuteParallel(Source source, float staggerTime = 0)
        : source(std::move(source)), staggerTime(staggerTime) {}

    std::string ToString() const override;

private:
    engine::Routine execute() override;

    Source source;
    float staggerTime;
    std::vector<CommandPtr> commands;
};

[[nodiscard]] CommandPtr Serial(std::initializer_list<engine::SequencePtr> items);
[[nodiscard]] CommandPtr Serial(std::vector<engine::SequencePtr> items);
[[nodiscard]] CommandPtr Serial(const std::vector<CommandPtr>& commands);

[[nodiscard]] CommandPtr Parallel(std::initializer_list<engine::SequencePtr> items, float staggerTime = 0);
[[nodiscard]] CommandPtr Parallel(std::vector<CommandPtr> commands, float staggerTime = 0);
[[nodiscard]] CommandPtr Parallel(ExecuteParallel::Source source, float staggerTime = 0);

}  // namespace kvr::commands
