/*
 * Plays the phases around one step of the selection walk as coroutines on the command executor. A
 * new command takes over from the previous one: it marks how that one ended, runs its exit phase,
 * then its own enter phase, waits a frame and idles. The end of the offer marks a command as
 * cancelled.
 */
#include "match/selection/selection_command.h"

#include "engine/base/log.h"

namespace kvr::match {

namespace {

/// Runs the phase, holding its command for as long.
engine::Routine keepingAlive(std::shared_ptr<SelectionCommand> /*owner*/, engine::Routine phase) {
    // The phase's coroutine holds only a bare this, so the owner parameter, kept in this
    // coroutine's frame, stops the command from being destroyed while the phase runs.
    co_yield engine::SequencePtr(std::move(phase));
}

}  // namespace

void SelectionCommand::Describe(engine::Type<SelectionCommand>& type) {
    type.Named("kvr.core.match.selection.SelectionCommand");
}

void NullSelectionCommand::Describe(engine::Type<NullSelectionCommand>& type) {
    type.Base<SelectionCommand>().Named("kvr.core.match.selection.NullSelectionCommand");
}

SelectionCommand::SelectionCommand(std::shared_ptr<SelectionCommand> previous, bool fromCancel)
    : executor(commands::CommandExecutor::Find()), selection(Selection::Get()), previous(std::move(previous)) {
    if (this->previous) {
        // execute picks its branch by this flag: with fromCancel true, Cancelled is true and
        // finished false, so exitFromCancel runs on the previous command and then enterFromCancel
        // on this one.
        this->previous->Cancelled = fromCancel;
        this->previous->finished = !fromCancel;
    }
    selectionEnded =
        selection->SelectionEnded.Subscribe([this](SelectionRootPtr root) { SelectionEnded(std::move(root)); });
}

SelectionCommand::~SelectionCommand() = default;

SelectionNodePtr SelectionCommand::Node() const {
    return selection ? selection->CurrentChoice() : nullptr;
}

void SelectionCommand::SelectionEnded(SelectionRootPtr /*root*/) {
    selectionEnded.Reset();
    Cancelled = true;
}

engine::Routine SelectionCommand::idle() {
    co_return;
}

engine::Routine SelectionCommand::enterFromAdvance() {
    co_return;
}

engine::Routine SelectionCommand::exitFromAdvance() {
    co_return;
}

engine::Routine SelectionCommand::enterFromCancel() {
    return enterFromAdvance();
}

engine::Routine SelectionCommand::exitFromCancel() {
    return exitFromAdvance();
}

engine::RoutineHandle SelectionCommand::runPhase(engine::Routine (SelectionCommand::*phase)()) {
    auto self = std::static_pointer_cast<SelectionCommand>(shared_from_this());
    return executor->Execute(keepingAlive(std::move(self), (this->*phase)()));
}

engine::Routine SelectionCommand::execute() {
    if (!previous) {
        co_yield runPhase(&SelectionCommand::enterFromAdvance);
    } else if (previous->Cancelled) {
        co_yield previous->runPhase(&SelectionCommand::exitFromCancel);
        co_yield runPhase(&SelectionCommand::enterFromCancel);
    } else {
        previous->Exited = true;
        co_yield previous->runPhase(&SelectionCommand::exitFromAdvance);
        co_yield runPhase(&SelectionCommand::enterFromAdvance);
    }
    // Letting go here keeps a run of commands from holding every earlier one in a chain.
    previous = nullptr;
    InIdle = true;
    // The frame's wait gives a command that follows at once the time to set Exited, in which case
    // idle is not started.
    co_yield engine::NextFrame;
    if (Exited) {
        engine::Log::Info("[" + engine::InstanceOf(*this).type->name + "] command exited! Not idling...");
        co_return;
    }
    co_yield runPhase(&SelectionCommand::idle);
}

}  // namespace kvr::match
