#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "boardview/containers/move_context.h"
#include "boardview/views/view_manager.h"
#include "commands/base/command.h"
#include "ui/pools/pool_manager.h"

namespace kvr::boardview {

/// The base of the moves that carry unit views along paths: it files a request of its own on each unit, starts one
/// path copy per unit, and ends once every path has reached its unblock point. It outlives its end: each path gives
/// the unit's request back when it completes.
class ZindleMoveCommand : public commands::Command, public IBoardMotion {
public:
    /// Adds the unit to the context, and one to its `newSize`. The unit's move is numbered in the
    /// order of the calls, which is the order in which the mirror took the moves.
    void AddView(int slot, engine::Ref<UnitView> unit);
    /// Gives back this command's request on the unit; a unit that it holds none for is passed over.
    virtual void Release(engine::Ref<UnitView> unit);

    /// The introduction whose hidden units this move releases as it starts them.
    std::shared_ptr<ZindleMoveCommand> prevMove;
    /// The move that goes on with this introduction's units.
    std::weak_ptr<ZindleMoveCommand> nextMove;

    const MoveContextPtr& Context() const { return context; }
    int FinishedMoves() const { return finishedMoves; }

    /// Still running, or one of its paths is still under way.
    bool InMotion() const override { return !HasEnded() || flightsInAir > 0; }

protected:
    /// Throws `InvalidOperationException` when the scene has no `PoolManager`.
    explicit ZindleMoveCommand(MoveContextPtr context);

    engine::Routine execute() override { co_return; }

    void validateSlots();
    /// Asks the destination for the targets, and makes a request for each unit, not yet filed.
    void initializePositions();
    /// Starts the unit's path from where it stands to the target. A path that is missing, or fails as it is set up,
    /// fails the move after its units have landed at their containers' requests.
    void moveItem(const engine::Ref<UnitView>& unit, const core::LocalTransform& target);
    engine::Routine waitForStagger();
    engine::Routine waitForMovesToFinish();
    /// The holder of a unit that leaves: the start when it holds the unit's entity, else the unit's parent view.
    ContainerView& holderOf(UnitView& unit, ContainerView& start) const;
    UnitPositionPtr takePosition();
    void releaseToPool(UnitPositionPtr request);
    /// A unit that will not travel counts as arrived.
    void skip(const engine::Ref<UnitView>& unit);
    /// Gives back the requests on the unit at hand and on every unit not yet set off.
    void letGoUnstarted(const engine::Ref<UnitView>& current);
    /// The container that a step needs. When it is absent or destroyed, the unit at hand and every unit not yet set
    /// off land at their containers' requests, and then the step fails with `MissingReference`.
    ContainerView& need(const engine::Ref<ContainerView>& container, const engine::Ref<UnitView>& current = nullptr);
    /// Whether the unit at that index may start: it is there, and not listed earlier in the context; else it counts
    /// as arrived. A destination that is gone fails the move (`need`).
    bool mayStart(std::size_t index);
    /// Passes the unit from its holder to the destination at the slot, aims the destination's request at the target
    /// and files this command's request.
    void handOver(UnitView& unit, const core::LocalTransform& target, int slot);
    /// Files this move with the `ViewManager` among those in motion, from its first step on.
    void track();
    /// Leaves out the units that a move numbered later has carried on already, as the moves of a nested sequence do
    /// before those of the sequence around it play: each counts as arrived where it is.
    void dropOvertaken();

    MoveContextPtr context;
    std::vector<core::LocalTransform> destinations;
    std::unordered_map<engine::Ref<UnitView>, UnitPositionPtr> positionMap;
    engine::Ref<ui::PoolManager> poolManager;
    int finishedMoves = 0;

private:
    std::shared_ptr<ZindleMoveCommand> self();

    int flightsInAir = 0;
    std::unordered_set<engine::Ref<UnitView>> started;
    /// The number of each unit's move, for the units added with `AddView`.
    std::unordered_map<engine::Ref<UnitView>, std::uint64_t> order;
};

/// Pieces change container, or are re-targeted within one.
class EntitiesMovedGroupCommand final : public ZindleMoveCommand {
public:
    explicit EntitiesMovedGroupCommand(MoveContextPtr context) : ZindleMoveCommand(std::move(context)) {}

    std::string ToString() const override;

protected:
    engine::Routine execute() override;
};

/// New pieces appear in a container, hidden until their paths start.
class EntitiesIntroducedGroupCommand final : public ZindleMoveCommand {
public:
    explicit EntitiesIntroducedGroupCommand(MoveContextPtr context) : ZindleMoveCommand(std::move(context)) {}

    /// Makes the unit view of a newly introduced entity, unless it has one here or anywhere on `Default`.
    void CreateView(const data::EntityPtr& entity);

protected:
    engine::Routine execute() override;

private:
    /// Leaves out the new pieces that a move of a nested sequence has taken to another container before this
    /// introduction played; they show where that move left them.
    void dropTakenElsewhere();
};

/// Pieces move to the one target of the given request, which the command takes over and gives back to the pool after
/// its path; further units travel on copies of it.
class EntityExplicitMovedCommand final : public ZindleMoveCommand {
public:
    EntityExplicitMovedCommand(MoveContextPtr context, UnitPositionPtr position)
        : ZindleMoveCommand(std::move(context)), uPosition(std::move(position)) {}

protected:
    engine::Routine execute() override;

private:
    UnitPositionPtr uPosition;
};

/// What a path preview shows.
struct PathPreviewContext {
    /// The mirror path of the playmat pile that the copies fly to.
    std::string destinationPath;
    engine::Ref<ContainerView> startView;
    std::string sequenceName;
    /// The entity whose children are copied; else the one at `dataSourcePath`, else the start view's.
    data::EntityPtr dataSource;
    std::string dataSourcePath;
    std::vector<int> childIndices;
    float postDelay = 1;
    bool pauseAfterCreatingChild = false;
    /// Hides the destination's own pieces while the preview runs.
    bool hidePile = false;
};

/// Copies of a container's pieces fly along a path for show and vanish.
class PathPreviewMoveCommand final : public ZindleMoveCommand {
public:
    explicit PathPreviewMoveCommand(PathPreviewContext preview);

    /// Despawns the copy, once the post delay is over.
    void Release(engine::Ref<UnitView> unit) override;

protected:
    engine::Routine execute() override;

private:
    /// Throws when the path names no pile or its pile has no container view.
    engine::Ref<ContainerView> findDestination() const;
    data::EntityPtr findDataSource() const;
    void makeCopies(const data::EntityPtr& source);
    void hideDestinationPieces();
    void showDestinationPieces();
    void cleanUp(const engine::Ref<UnitView>& copy);

    PathPreviewContext initData;
    bool waitingOnDelay = true;
    std::vector<engine::Ref<UnitView>> viewsToDespawnAfterDelay;
    /// The hiding requests this preview filed, which are all that it takes away again.
    std::vector<std::pair<engine::Ref<UnitView>, UnitPositionPtr>> hidingRequests;
};

/// Ends once the view has raised every listed signal, or is despawned.
class WaitForSignals final : public commands::Command {
public:
    WaitForSignals(engine::Ref<ZindleView> view, std::vector<std::string> signals)
        : view(std::move(view)), signals(std::move(signals)) {}

protected:
    engine::Routine execute() override;

private:
    engine::Ref<ZindleView> view;
    std::vector<std::string> signals;
};

}  // namespace kvr::boardview
