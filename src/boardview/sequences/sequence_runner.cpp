/*
 * Turns one sequence into changes of the mirror followed by animation on the board. Commands are
 * sorted into group moves by containers as execute reads them, and a move is examined before it
 * runs, because the mirror must still show where the piece comes from. Planned counts stand in for
 * the containers' own counts during that reading, since no view has moved yet. Once reading ends,
 * the groups are linked and handed to executeGroupMoves, the one step that the parallel variant
 * replaces.
 */
#include "boardview/sequences/sequence_runner.h"

#include "boardview/commands/entity_commands.h"
#include "boardview/containers/container_view.h"
#include "commands/blocks/groups.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/base/log.h"

namespace kvr::boardview {

using commands::CommandPtr;

namespace {

/// The entity of the mirror; none for an absent or unknown id, whose command will say so itself.
data::EntityPtr find(const match::Entities& entities, const std::optional<core::EntityID>& id) {
    data::EntityPtr entity;
    if (id) entities.TryGetValue(*id, entity);
    return entity;
}

/// The place that the mirror will give the entity among the destination's children: the server's position, or the end
/// when it is negative or past the end.
int placeInMirror(const data::EntityPtr& destination, const data::EntityPtr& entity, int position) {
    if (!destination) return position;
    // The entity itself is not counted, as it leaves its old place before taking the new one. With
    // four children including the entity the count is 3, so position 3 is kept, while 5 and -1
    // both become 3.
    const int count = destination->Children().Count() - (destination->Children().Contains(entity) ? 1 : 0);
    return position >= 0 && position <= count ? position : count;
}

}  // namespace

void ParseAndRunSequenceCommand::Describe(engine::Type<ParseAndRunSequenceCommand>& type) {
    type.Named("wux.src.match.sequences.wuxCommands.ParseAndRunSequenceCommand");
}

void ParseAndRunParallelCommand::Describe(engine::Type<ParseAndRunParallelCommand>& type) {
    type.Base<ParseAndRunSequenceCommand>().Named("wux.src.match.sequences.wuxCommands.ParseAndRunParallelCommand");
}

ParseAndRunSequenceCommand::ParseAndRunSequenceCommand(std::vector<CommandPtr> commands, std::string sequenceName)
    : sequence(std::move(commands)),
      sequenceName(std::move(sequenceName)),
      vm(core::Finder::FindOrThrow<ViewManager>()),
      entitiesProvider(core::Finder::FindOrThrow<match::EntitiesProvider>()) {}

std::string ParseAndRunSequenceCommand::ToString() const {
    return "[ParseAndRunSequenceCommand sequenceName:" + sequenceName +
           ", subCommand:" + (currentSubCommand ? currentSubCommand->ToString() : "") + "]";
}

// Asks the provider on each call instead of holding on to a reference.
match::Entities& ParseAndRunSequenceCommand::mirror() const {
    return *entitiesProvider->Entities();
}

engine::Routine ParseAndRunSequenceCommand::execute() {
    std::shared_ptr<ZindleMoveCommand> groupMove;
    // A command that fails ends the sequence, yet what reached the mirror before it still plays on the board.
    std::exception_ptr failure;
    for (const CommandPtr& command : sequence) {
        if (failure) break;
        bool ran = false;
        // Must be read before the command runs: a move changes the entity's parent, which is the
        // container it leaves.
        if (const std::optional<ContextSignal> signal = contextSignal(*command)) {
            // A command without a signal leaves the current one standing, so A to B, an effect, A
            // to B fills a single group. A to B, A to C, A to B makes three.
            if (signal != currentContextSignal) {
                currentContextSignal = signal;
                groupMove = createGroupMove(*command);
            } else if (!groupMove) {
                // The signal is the same but no group came of it, for instance because the first
                // move was redundant, so this command gets its own try.
                groupMove = createGroupMove(*command);
            }
            if (groupMove) {
                // The view of an introduced piece is made from what the introduction told the mirror.
                if (dynamic_cast<const ZindleEntityIntroducedCommand*>(command.get())) {
                    while (step(command, failure)) {
                        currentSubCommand = command;
                        co_yield command->Current();
                    }
                    if (failure) break;
                    // Keeps the introduction from being stepped a second time further down.
                    ran = true;
                }
                // For a move this comes before its own step, since both the redundancy test and
                // the slot are worked out from the mirror as it was.
                addToGroupMove(*groupMove, *command);
            }
        }
        if (std::dynamic_pointer_cast<IDeferredEffect>(command)) {
            // The effect is queued without being stepped. A later move that joins the group
            // already open before it will therefore play ahead of the effect.
            output.push_back(command);
            continue;
        }
        if (ran) continue;
        while (step(command, failure)) {
            currentSubCommand = command;
            co_yield command->Current();
        }
    }
    currentSubCommand = nullptr;
    // Needs the complete lists, and has to happen before the first group plays so that each finds
    // its neighbours.
    linkGroupMoves();
    co_yield executeGroupMoves();
    if (failure) std::rethrow_exception(failure);
}

// Catching here lets execute carry on to the group moves, as a coroutine may not yield inside a
// catch handler. False alone does not tell an end from a failure; the caller looks at the failure
// for that.
bool ParseAndRunSequenceCommand::step(const CommandPtr& command, std::exception_ptr& failure) {
    try {
        return advance(command);
    } catch (...) {
        failure = std::current_exception();
        return false;
    }
}

std::optional<ParseAndRunSequenceCommand::ContextSignal> ParseAndRunSequenceCommand::contextSignal(
    const commands::Command& command) const {
    if (const auto* move = dynamic_cast<const ZindleEntityMovedCommand*>(&command)) {
        const data::EntityPtr entity = find(mirror(), move->EntityID);
        const data::EntityPtr parent = entity ? entity->Parent() : nullptr;
        // An unknown entity, one without a parent, or a move without a destination belongs to no
        // group; execute still runs the command.
        if (!parent || !move->DestinationID) return std::nullopt;
        if (!vm->HasContainerViewFor(parent->EntityID) || !vm->HasContainerViewFor(*move->DestinationID)) {
            return std::nullopt;
        }
        // Both ids may be equal: reordering within one container is a group of its own kind.
        return ContextSignal{false, parent->EntityID, move->DestinationID};
    }
    if (const auto* introduction = dynamic_cast<const ZindleEntityIntroducedCommand*>(&command)) {
        const data::EntityPtr entity = find(mirror(), introduction->EntityID);
        const data::EntityPtr parent = entity ? entity->Parent() : nullptr;
        // Judged before the introduction runs, so the mirror must already hold the entity under
        // its parent for it to be animated.
        if (!parent || !vm->HasContainerViewFor(parent->EntityID)) return std::nullopt;
        return ContextSignal{true, parent->EntityID, std::nullopt};
    }
    return std::nullopt;
}

engine::Ref<ContainerView> ParseAndRunSequenceCommand::containerView(const core::EntityID& id) const {
    if (!vm->HasViewFor(id)) return {};
    return vm->ViewFor(id).As<ContainerView>();
}

bool ParseAndRunSequenceCommand::isRedundant(const ZindleEntityMovedCommand& move) const {
    const data::EntityPtr entity = find(mirror(), move.EntityID);
    const data::EntityPtr parent = entity ? entity->Parent() : nullptr;
    // Only an exact index counts. A piece already last at index 2 and sent to position -1 is not
    // redundant, although it ends where it was. An absent destination never equals the parent.
    return parent && parent->EntityID == move.DestinationID &&
           parent->Children().IndexOf(entity) == move.PositionInParent;
}

std::shared_ptr<ZindleMoveCommand> ParseAndRunSequenceCommand::createGroupMove(const commands::Command& command) {
    auto context = std::make_shared<MoveContext>();
    context->sequenceName = sequenceName;
    std::shared_ptr<ZindleMoveCommand> groupMove;
    if (const auto* move = dynamic_cast<const ZindleEntityMovedCommand*>(&command)) {
        if (isRedundant(*move)) return nullptr;
        // The lookups are dereferenced unchecked: the caller must first have got a signal for this
        // command, which proves that entity and parent exist.
        context->start = containerView(find(mirror(), move->EntityID)->Parent()->EntityID);
        context->dest = vm->ViewFor(*move->DestinationID, ViewLayers::Container).As<ContainerView>();
        if (!context->start || !context->dest) return nullptr;
        // Read before this group's own pieces are counted but after those of earlier groups: a
        // container showing 3 units, with 2 more on the way from an earlier group, gives 5.
        context->newSize = plannedCount(*context->dest);
        auto moved = std::make_shared<EntitiesMovedGroupCommand>(context);
        moves.push_back(moved);
        groupMove = std::move(moved);
    } else if (const auto* introduction = dynamic_cast<const ZindleEntityIntroducedCommand*>(&command)) {
        context->dest = containerView(find(mirror(), introduction->EntityID)->Parent()->EntityID);
        if (!context->dest) return nullptr;
        context->newSize = plannedCount(*context->dest);
        auto introduced = std::make_shared<EntitiesIntroducedGroupCommand>(context);
        introduces.push_back(introduced);
        groupMove = std::move(introduced);
    } else {
        return nullptr;
    }
    // Reached only by a group with its containers in place; a null return above leaves no trace in
    // the lists or the planned counts.
    groupMoves.push_back(groupMove);
    output.push_back(groupMove);
    return groupMove;
}

void ParseAndRunSequenceCommand::addToGroupMove(ZindleMoveCommand& groupMove, const commands::Command& command) {
    if (const auto* move = dynamic_cast<const ZindleEntityMovedCommand*>(&command)) {
        if (isRedundant(*move)) return;
        // A piece dealt where nobody sees it has no view; its move still reaches the mirror.
        const engine::Ref<UnitView> unit =
            vm->HasViewFor(*move->EntityID) ? vm->ViewFor(*move->EntityID).As<UnitView>() : engine::Ref<UnitView>();
        if (!unit) {
            engine::Log::Warning("[ParseAndRunSequenceCommand] No unit view for " + move->EntityID->ToString() +
                                 ", so its move is not animated.");
            return;
        }
        const int slot =
            placeInMirror(find(mirror(), move->DestinationID), find(mirror(), move->EntityID), move->PositionInParent);
        groupMove.AddView(slot, unit);
        // Leaving and entering are counted together, so a move within one container changes
        // nothing in total.
        if (const MoveContextPtr& context = groupMove.Context(); context->start && context->dest) {
            --plannedCount(*context->start);
            ++plannedCount(*context->dest);
        }
        return;
    }
    if (const auto* introduction = dynamic_cast<const ZindleEntityIntroducedCommand*>(&command)) {
        auto* introductionMove = dynamic_cast<EntitiesIntroducedGroupCommand*>(&groupMove);
        if (const data::EntityPtr entity = find(mirror(), introduction->EntityID); entity && introductionMove) {
            const MoveContextPtr& context = introductionMove->Context();
            // CreateView may add nothing, so the number of views is compared and the planned count
            // rises only for a view that was made.
            const std::size_t made = context->views.size();
            introductionMove->CreateView(entity);
            if (context->dest && context->views.size() > made) ++plannedCount(*context->dest);
        }
    }
}

int& ParseAndRunSequenceCommand::plannedCount(const ContainerView& container) {
    // The container's own count is stored on the first request only; later calls return the
    // running figure. If 4 units are shown and one is planned to leave, this gives 3 while the
    // container still says 4. The reference stays valid when other containers are added to the
    // map.
    return plannedCounts.try_emplace(&container, container.ViewCount()).first->second;
}

void ParseAndRunSequenceCommand::linkGroupMoves() {
    // Written as i + 1 < size because size - 1 would wrap around for an empty list. Three groups
    // link 0 to 1 and 1 to 2, and the last one's Next is left alone.
    for (std::size_t i = 0; i + 1 < groupMoves.size(); ++i) {
        groupMoves[i]->Context()->Next = groupMoves[i + 1]->Context();
    }
    for (const auto& introduction : introduces) {
        for (const auto& move : moves) {
            if (!introduction->Context()->Overlaps(*move->Context())) continue;
            // Each side holds a single link, so when several pairs overlap the last one tested
            // stands.
            introduction->nextMove = move;
            move->prevMove = introduction;
        }
    }
}

engine::Routine ParseAndRunSequenceCommand::executeGroupMoves() {
    for (const CommandPtr& command : output) {
        // Kept up to date for ToString, which names the command now playing.
        currentSubCommand = command;
        co_yield commands::CommandUtil::Execute(command);
    }
    currentSubCommand = nullptr;
}

engine::Routine ParseAndRunParallelCommand::executeGroupMoves() {
    // No single command is current here, so ToString shows an empty subCommand while the group
    // plays.
    co_yield commands::Parallel(output);
}

}  // namespace kvr::boardview
