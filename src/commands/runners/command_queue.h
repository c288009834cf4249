#pragma once

#include <deque>

#include "commands/base/command.h"
#include "engine/scene/component.h"

namespace kvr::commands {

class CommandExecutor;

class ICommandQueue {
public:
    virtual ~ICommandQueue() = default;

    /// A command is running or waiting.
    virtual bool Active() const = 0;
    virtual void Enqueue(CommandPtr command) = 0;
    /// The command is running or waiting here.
    virtual bool Contains(const CommandPtr& command) const = 0;
    /// Drops the waiting commands; the current one goes on.
    virtual void Clear() = 0;
};

/// Runs commands strictly one after another; the next starts in the frame in which the last one ends.
/// A command that throws is logged and dropped, and the queue goes on.
class CommandQueue : public engine::Component, public ICommandQueue {
public:
    static void Describe(engine::Type<CommandQueue>& type);

    bool Active() const final;
    /// On an idle queue the command takes its first step inside this call, and an exception from it reaches the caller.
    void Enqueue(CommandPtr command) override;
    bool Contains(const CommandPtr& command) const final;
    void Clear() final { queue.clear(); }

    /// The waiting commands, first to start first.
    const std::deque<CommandPtr>& Queue() const { return queue; }
    int Count() const { return static_cast<int>(queue.size()); }
    const CommandPtr& CurrentCommand() const { return current; }

    void OnCreate() final;
    void OnStart() final;

protected:
    virtual void awake() {}
    /// Runs at the first step of the drain loop.
    virtual void start() {}
    /// While true, no waiting command starts.
    virtual bool getIsDequeuePaused() { return false; }

    std::deque<CommandPtr> queue;

private:
    engine::Routine drain();
    /// Steps commands until one yields; false when none is left to step.
    bool stepUntilYield();
    bool stepCurrent();
    bool isCurrentRunning() const { return current && !current->Completed(); }

    engine::Ref<CommandExecutor> executor;
    CommandPtr current;
    bool isStepping = false;
    /// The current command's first yield, made inside `Enqueue`, has yet to reach the engine.
    bool isCachedYield = false;
};

}  // namespace kvr::commands
