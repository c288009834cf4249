#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "commands/runners/command_executor.h"
#include "engine/scene/component.h"
#include "match/consumer/game_message_queue.h"
#include "match/consumer/match_command_queue.h"
#include "match/entities/entities.h"
#include "match/pipeline/sequence_queue.h"
#include "match/pipeline/timeline_match_data.h"
#include "match/sequence/sequence_command_factory.h"

namespace kvr::match {

/// Feeds the messages of the observed match through the pipeline, one at a time and for as long as it lives, holding
/// every later message while one blocks (kvr.core.match.WuxMatchMessageConsumer). It needs the scene's game message
/// queue and command executor, and a match command queue on its own object.
///
/// An error that a queue raises for a message is logged and ends the consumer: no later message is played on a mirror
/// that missed this one.
class WuxMatchMessageConsumer : public engine::Component {
public:
    using SequencesParserMaker = std::function<std::shared_ptr<ISequenceToCommandFactory>()>;

    static void Describe(engine::Type<WuxMatchMessageConsumer>& type);

    /// What every consumer without a parser of its own plays sequence names with; a library above this one installs
    /// its own as it registers its types. None restores the base `SequenceCommands`.
    static void SetDefaultSequencesParser(SequencesParserMaker maker);
    /// The message types that play as nothing when they stand in a sequence, since the selection queue handles them.
    static const std::vector<const engine::TypeInfo*>& IgnoredTypes();

    /// For a match that is left: only the queued `GameEnded` messages stay, and no command waits.
    void TerminateEarly();

    bool Initialized() const { return initialized; }
    /// None before the consumer has started.
    const std::shared_ptr<Tempra>& Pipeline() const { return pipeline; }
    const std::shared_ptr<SequenceQueue>& Sequences() const { return sequenceQueue; }

    void OnStart() override;

protected:
    /// An edition's mirror of a game state. The framework's throws `NotImplementedException`.
    virtual std::shared_ptr<Entities> converter(const net::SerializedGameState& state);
    virtual std::shared_ptr<SequenceCommandFactory> createSequenceFactory();
    virtual std::shared_ptr<ISequenceToCommandFactory> createSequencesParser();

    engine::Ref<SimpleGameMessageQueue> messageQueue;
    engine::Ref<MatchCommandQueue> commandQueue;
    std::shared_ptr<TempraRules> tempraBlock;
    std::shared_ptr<ISelectionModel> SelectionModel;

private:
    engine::Routine consume();
    void build();
    /// False once the active routine has ended, or failed.
    bool stepActiveRoutine();

    std::atomic<bool> initialized = false;
    bool running = true;
    engine::SequencePtr activeRoutine;
    engine::Ref<commands::CommandExecutor> executor;
    std::shared_ptr<SequenceQueue> sequenceQueue;
    std::shared_ptr<Tempra> pipeline;
};

}  // namespace kvr::match
