#pragma once

#include <utility>

#include "commands/base/command.h"
#include "engine/routines/task.h"

namespace kvr::commands {

/// Waits for a task and keeps its result. The step in which it finds the task failed or cancelled throws.
template <class T>
class TaskCommand final : public Command {
public:
    explicit TaskCommand(engine::Task<T> task) : task(std::move(task)) {}

    const T& Result() const { return result; }

private:
    engine::Routine execute() override {
        while (!task.IsCompleted()) co_yield engine::NextFrame;
        result = task.Result();
    }

    engine::Task<T> task;
    T result{};
};

}  // namespace kvr::commands
