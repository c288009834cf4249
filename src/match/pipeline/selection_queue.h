#pragma once

#include <memory>

#include "commands/runners/command_executor.h"
#include "match/pipeline/tempra.h"
#include "net/records/serialized_game_state.h"
#include "net/selection/selection_messages.h"

namespace kvr::match {

/// What the selection queue keeps in step with a match's messages, for the offers that need it.
class ISelectionModel {
public:
    virtual ~ISelectionModel() = default;

    virtual bool Initialized() const = 0;
    virtual void Initialize(const net::SerializedGameState& state) = 0;
    virtual void Apply(const net::IGameMessage& message) = 0;
};

/// Makes the commands that open and close the offers of a match.
class ISelectionCommandParser {
public:
    virtual ~ISelectionCommandParser() = default;

    virtual commands::CommandPtr GetCommand(const std::shared_ptr<net::SelectionMessage>& message) = 0;
    virtual commands::CommandPtr GetCommand(const std::shared_ptr<net::SelectionFinished>& message) = 0;
};

/// Opens or ends an offer for each offer or finish message, and blocks until that command has completed; the player's
/// answer comes later and holds nothing.
class SelectionQueue final : public ITempraExecutionQueue {
public:
    /// Throws `ArgumentNullException` for a missing argument.
    SelectionQueue(std::shared_ptr<ISelectionModel> model, engine::Ref<commands::CommandExecutor> executor,
                   std::shared_ptr<ISelectionCommandParser> commands);

    using ITempraExecutionQueue::Enqueue;
    bool Blocking() const override;
    /// Throws `InvalidOperationException` while blocking.
    void Enqueue(const GameMessagePtr& message, core::ErrorInfo& error) override;

    const commands::CommandPtr& Blocker() const { return blocker; }

private:
    commands::CommandPtr commandFor(const GameMessagePtr& message) const;

    engine::Ref<commands::CommandExecutor> executor;
    std::shared_ptr<ISelectionModel> model;
    std::shared_ptr<ISelectionCommandParser> commands;
    commands::CommandPtr blocker;
};

}  // namespace kvr::match
