#pragma once

#include <memory>
#include <vector>

#include "commands/base/failable.h"
#include "core/errors/error_info.h"
#include "net/records/game_message.h"

namespace kvr::match {

using GameMessagePtr = std::shared_ptr<net::IGameMessage>;

/// One stage of the pipeline that a match's messages pass; while it blocks, the next message waits.
class ITempraExecutionQueue {
public:
    virtual ~ITempraExecutionQueue() = default;

    virtual bool Blocking() const = 0;
    /// A protocol error is written to `error`; misuse still throws.
    virtual void Enqueue(const GameMessagePtr& message, core::ErrorInfo& error) = 0;
    /// The same, throwing the exception of a failed outcome.
    void Enqueue(const GameMessagePtr& message);
};

using TempraQueuePtr = std::shared_ptr<ITempraExecutionQueue>;

/// The chain of execution queues that each game message of a match passes in turn.
/// Nothing passes before the match's first game state.
class Tempra {
public:
    explicit Tempra(std::vector<TempraQueuePtr> queues);

    /// The routine that carries the message through every queue, waiting while each blocks; none when the message is
    /// skipped. The routine throws what a queue raises.
    engine::SequencePtr Enqueue(const GameMessagePtr& message);
    /// The same as a command that reports a queue's protocol error as its status.
    commands::FailableCommandPtr Process(const GameMessagePtr& message);

    const std::vector<TempraQueuePtr>& Queues() const { return queues; }
    bool Initialized() const { return initialized; }

private:
    /// Whether the message may enter; logs what it skips.
    bool process(const GameMessagePtr& message);

    const std::vector<TempraQueuePtr> queues;
    bool initialized = false;
};

/// Carries one message through the queues, stopping at the first that fails.
class TempraEnqueueCommand final : public commands::FailableCommand {
public:
    TempraEnqueueCommand(GameMessagePtr message, std::vector<TempraQueuePtr> queues);

    const core::ErrorInfo& Error() const { return status; }
    bool Succeeded() const { return status.Succeeded(); }

private:
    engine::Routine execute() override;

    GameMessagePtr message;
    std::vector<TempraQueuePtr> queues;
};

/// The name of the message's class, as errors and logs show it.
std::string MessageTypeName(const GameMessagePtr& message);
/// The message's own text when it is an event, and else its class's name.
std::string MessageText(const GameMessagePtr& message);

}  // namespace kvr::match
