#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "boardview/commands/entity_commands.h"
#include "boardview/moves/move_commands.h"
#include "boardview/views/view_manager.h"
#include "commands/base/command.h"
#include "match/entities/entities_provider.h"

namespace kvr::boardview {

/// Marks an effect command that the sequence runner holds back until the sequence has reached the mirror, and then
/// plays between the group moves, in its place among them.
class IDeferredEffect {
public:
    virtual ~IDeferredEffect() = default;
};

/// Plays the commands of one sequence (wux.src.match.sequences.wuxCommands.ParseAndRunSequenceCommand). First every
/// command changes the mirror, one after another and each to its end, while the moves between the same two containers
/// and the introductions into the same container that follow one another are gathered into group moves. Then the group
/// moves and the held-back effects play in order, each once the one before it has unblocked.
///
/// A move or an introduction that no container view shows, or whose piece has no unit view, still changes the mirror,
/// without animation. A command that fails ends the sequence with its error, once the group moves of what reached the
/// mirror before it have played.
class ParseAndRunSequenceCommand : public commands::Command {
public:
    static void Describe(engine::Type<ParseAndRunSequenceCommand>& type);

    /// Throws `InvalidOperationException` when the scene has no `ViewManager` or no `EntitiesProvider`.
    ParseAndRunSequenceCommand(std::vector<commands::CommandPtr> commands, std::string sequenceName);
    ParseAndRunSequenceCommand(std::string sequenceName, std::vector<commands::CommandPtr> commands)
        : ParseAndRunSequenceCommand(std::move(commands), std::move(sequenceName)) {}

    std::string ToString() const override;

    const std::vector<std::shared_ptr<ZindleMoveCommand>>& GroupMoves() const { return groupMoves; }
    /// The group moves and the held-back effects, in the order in which they play.
    const std::vector<commands::CommandPtr>& Output() const { return output; }

protected:
    engine::Routine execute() override;
    virtual engine::Routine executeGroupMoves();

    std::vector<commands::CommandPtr> sequence;
    std::string sequenceName;
    std::vector<commands::CommandPtr> output;
    commands::CommandPtr currentSubCommand;

private:
    /// Which group move a command belongs to: moves by the containers they leave and enter, introductions by their
    /// container. Compared as ids, so that no two containers are ever taken for one.
    struct ContextSignal {
        bool introduction = false;
        core::EntityID parent;
        std::optional<core::EntityID> destination;
        bool operator==(const ContextSignal&) const = default;
    };

    /// One step of a command of the mirror's turn; false once it has ended, or failed with `failure`.
    bool step(const commands::CommandPtr& command, std::exception_ptr& failure);
    match::Entities& mirror() const;
    /// None for a command that no group move animates.
    std::optional<ContextSignal> contextSignal(const commands::Command& command) const;
    std::shared_ptr<ZindleMoveCommand> createGroupMove(const commands::Command& command);
    void addToGroupMove(ZindleMoveCommand& groupMove, const commands::Command& command);
    bool isRedundant(const ZindleEntityMovedCommand& move) const;
    /// The view of a container on `Default`; none when it has none, or one that is no container.
    engine::Ref<ContainerView> containerView(const core::EntityID& id) const;
    void linkGroupMoves();
    int& plannedCount(const ContainerView& container);

    engine::Ref<ViewManager> vm;
    engine::Ref<match::EntitiesProvider> entitiesProvider;
    std::vector<std::shared_ptr<ZindleMoveCommand>> groupMoves;
    std::vector<std::shared_ptr<EntitiesIntroducedGroupCommand>> introduces;
    std::vector<std::shared_ptr<EntitiesMovedGroupCommand>> moves;
    std::optional<ContextSignal> currentContextSignal;
    /// How many units each container will hold once the group moves made so far have run; they run only after the
    /// whole sequence is read, so a container's own count is behind by what earlier group moves bring or take.
    std::unordered_map<const ContainerView*, int> plannedCounts;
};

/// Plays the group moves and held-back effects of its sequence all at once
/// (wux.src.match.sequences.wuxCommands.ParseAndRunParallelCommand).
class ParseAndRunParallelCommand final : public ParseAndRunSequenceCommand {
public:
    static void Describe(engine::Type<ParseAndRunParallelCommand>& type);

    using ParseAndRunSequenceCommand::ParseAndRunSequenceCommand;

protected:
    engine::Routine executeGroupMoves() override;
};

}  // namespace kvr::boardview
