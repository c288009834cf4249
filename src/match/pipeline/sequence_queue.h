#pragma once

#include <memory>
#include <vector>

#include "commands/runners/command_queue.h"
#include "engine/base/concurrent_event.h"
#include "engine/base/event.h"
#include "match/pipeline/tempra.h"
#include "match/sequence/sequence_command_factory.h"
#include "match/sequence/sequence_parser.h"

namespace kvr::match {

class TrueTimelineMatchData;

/// Tells which sequences hold the pipeline until their command has run.
class ISequenceBlockage {
public:
    virtual ~ISequenceBlockage() = default;
    virtual bool IsBlocker(const SequenceElement& sequence) = 0;
};

/// The framework's rule: every sequence blocks.
class TempraRules final : public ISequenceBlockage {
public:
    TempraRules() = default;
    /// The model is not kept.
    explicit TempraRules(const TrueTimelineMatchData& /*model*/) {}

    bool IsBlocker(const SequenceElement& /*sequence*/) override { return true; }
};

/// Collects sequence messages into whole sequences, and plays each as one command on the match command queue, blocking
/// until a blocking one has run.
class SequenceQueue final : public ITempraExecutionQueue {
public:
    /// Messages of the auto-sequenced types are taken without an envelope. Throws `ArgumentNullException` for a
    /// missing argument.
    SequenceQueue(std::shared_ptr<SequenceCommandFactory> factory, engine::Ref<commands::ICommandQueue> commandQueue,
                  std::shared_ptr<ISequenceBlockage> blockage,
                  std::vector<const engine::TypeInfo*> autoSequenceMessages);

    using ITempraExecutionQueue::Enqueue;
    bool Blocking() const override;
    /// Throws `InvalidOperationException` while blocking, and when two sequences complete at once.
    void Enqueue(const GameMessagePtr& message, core::ErrorInfo& error) override;

    const std::vector<const engine::TypeInfo*>& AutoSequenceMessages() const { return autoSequenceMessages; }
    const commands::CommandPtr& Blocker() const { return blocker; }

    /// Raised with each complete sequence, before its command is made. Listeners may come and go on any thread while
    /// it is raised.
    engine::ConcurrentEvent<const SequenceElement&> SequenceGenerated;
    /// Raised with each complete sequence and the command made of it, before the command is queued, so that a watcher
    /// can tell when the sequence has been applied.
    engine::Event<const SequenceElement&, const commands::CommandPtr&> CommandGenerated;

private:
    void playCompleteSequence();

    const std::vector<const engine::TypeInfo*> autoSequenceMessages;
    std::shared_ptr<ISequenceBlockage> blockage;
    engine::Ref<commands::ICommandQueue> commandQueue;
    std::shared_ptr<SequenceCommandFactory> factory;
    SequenceParser sequenceParser{false};
    commands::CommandPtr blocker;
};

}  // namespace kvr::match
