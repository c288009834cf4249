#pragma once

#include <memory>

#include "commands/base/command.h"
#include "commands/runners/command_executor.h"
#include "engine/base/event.h"
#include "match/selection/selection.h"

namespace kvr::match {

/// Shows the node that an offer's walk stands on, for as long as the walk stays there
/// (kvr.core.match.selection.SelectionCommand). It enters once the command it takes over from has exited, idles while
/// the player chooses, and is finished when the next command takes over or the offer ends.
///
/// An edition serves a node kind by a class marked with the kinds and with the constructor that the factory calls:
///
///     type.Base<SelectionCommand>()
///         .Mark(data::FlavoredClassAttribute{{"Play"}})
///         .Mark(data::FlavoredConstructor::Of<ShowPlay, std::shared_ptr<SelectionCommand>, bool>());
class SelectionCommand : public commands::Command {
public:
    static void Describe(engine::Type<SelectionCommand>& type);

    ~SelectionCommand() override;

    /// Handed over, or the offer has ended.
    bool Finished() const { return finished || Cancelled; }
    /// The node that the selection's walk stands on now; none without an offer.
    SelectionNodePtr Node() const;

    /// Set when the command left by a step back, or when its offer ended.
    bool Cancelled = false;
    /// The command has entered and may be handed over from.
    bool InIdle = false;
    /// A later command has taken over and runs this one's exit.
    bool Exited = false;

protected:
    /// Takes over from `previous`, if any, which is finished from here on: cancelled when `fromCancel`. Throws when
    /// the scene has no command executor or no `Selection`.
    SelectionCommand(std::shared_ptr<SelectionCommand> previous, bool fromCancel);

    engine::Routine execute() override;
    /// The offer has ended.
    virtual void SelectionEnded(SelectionRootPtr root);

    /// While the player chooses; a concrete command waits here until `Finished`. The phases end at once by default.
    virtual engine::Routine idle();
    virtual engine::Routine enterFromAdvance();
    virtual engine::Routine exitFromAdvance();
    /// Enters as after an advance, unless overridden.
    virtual engine::Routine enterFromCancel();
    /// Exits as after an advance, unless overridden.
    virtual engine::Routine exitFromCancel();

    engine::Ref<commands::CommandExecutor> executor;
    engine::Ref<Selection> selection;
    /// Let go of once it has exited, so that a walk does not keep every command it ever showed.
    std::shared_ptr<SelectionCommand> previous;
    bool finished = false;

private:
    /// The phase, run beside this command on the executor; its frame keeps the command alive.
    engine::RoutineHandle runPhase(engine::Routine (SelectionCommand::*phase)());

    engine::Subscription selectionEnded;
};

using SelectionCommandPtr = std::shared_ptr<SelectionCommand>;

/// A view command for nodes of type `T` (kvr.core.match.selection.SelectionCommand<T>).
template <class T>
class SelectionCommandOf : public SelectionCommand {
public:
    /// The current node when it is a `T`; none otherwise.
    std::shared_ptr<T> Node() const { return std::dynamic_pointer_cast<T>(SelectionCommand::Node()); }

protected:
    using SelectionCommand::SelectionCommand;
};

/// Shows nothing: it stands in while no offer is open, and for node kinds that no command serves
/// (kvr.core.match.selection.NullSelectionCommand).
class NullSelectionCommand final : public SelectionCommand {
public:
    static void Describe(engine::Type<NullSelectionCommand>& type);

    NullSelectionCommand(std::shared_ptr<SelectionCommand> previous, bool fromCancel)
        : SelectionCommand(std::move(previous), fromCancel) {}
};

}  // namespace kvr::match
