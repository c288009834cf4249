/*
 * Follows one piece through pick-up, move, targeting and drop for callers that name themselves by
 * a lock id. A pick-up takes the lock and stores the view, a drop marks that view as committed,
 * and `Clear` empties the record and frees the lock for another caller. Changes to the record hand
 * the monitor to the update manager, and observers then read the new state through the getters.
 */
#include "playmat/monitor/piece_monitor.h"

#include "core/services/finder.h"

namespace kvr::playmat {

using namespace engine;

void BoardgamePieceMonitor::Describe(Type<BoardgamePieceMonitor>& type) {
    type.Base<Component>();
}

void BoardgamePieceMonitor::OnEnable() {
    core::Finder::FindOrThrow(viewManager);
    core::Finder::FindOrThrow(updateManager);
}

void BoardgamePieceMonitor::SetValidTargets(ValidTargetList targets) {
    validTargets = std::move(targets);
    announce();
}

void BoardgamePieceMonitor::PickUpPiece(const Ref<boardview::UnitView>& view, const std::string& lockId) {
    if (!passes(lockId)) return;
    setActivePiece(view, lockId);
    // Read from `activePiece` and not from `view`, because a null view leaves the earlier piece,
    // or none, in place.
    activePieceOrigin = activePiece ? activePiece->parent.As<boardview::ContainerView>() : nullptr;
}

void BoardgamePieceMonitor::PickUpPiece(const data::EntityPtr& entity, const std::string& lockId) {
    if (!entity) return;
    PickupPiece(entity->EntityID, lockId);
}

void BoardgamePieceMonitor::PickupPiece(const core::EntityID& id, const std::string& lockId) {
    if (!passes(lockId)) return;
    const Ref<boardview::EntityView> view = viewManager->ViewFor(id, boardview::ViewLayers::Default);
    PickUpPiece(view.As<boardview::UnitView>(), lockId);
}

void BoardgamePieceMonitor::setActivePiece(const Ref<boardview::UnitView>& view, const std::string& lockId) {
    if (!Lock(lockId) || !view) return;
    activePiece = view;
    // A new pick-up takes back an earlier commit, so `IsCommitted` is false again until the next
    // drop.
    committedPiece = nullptr;
    announce();
}

void BoardgamePieceMonitor::MovePiece(const boardview::UnitPositionPtr& position, const std::string& lockId) {
    if (!passes(lockId) || !activePiece) return;
    // Moves the view alone; the record stays as it is, so nothing is announced.
    activePiece->UpdatePosition(position);
}

void BoardgamePieceMonitor::SetDropTarget(std::optional<core::EntityID> id, const std::string& lockId) {
    // Every call is news, the same target again too: observers tell a second click on one entity from none.
    if (!passes(lockId)) return;
    dropTarget = std::move(id);
    announce();
}

void BoardgamePieceMonitor::DropPiece(const std::string& lockId) {
    if (!passes(lockId)) return;
    // `activePiece` stays set too, so both name the same view until the next pick-up or `Clear`.
    committedPiece = activePiece;
    announce();
}

void BoardgamePieceMonitor::Clear() {
    dropTarget.reset();
    activePiece = nullptr;
    committedPiece = nullptr;
    unlock();
    announce();
}

bool BoardgamePieceMonitor::Lock(const std::string& lockId) {
    if (!passes(lockId)) return false;
    // The lock isn't counted: taking it twice under one id still needs a single `unlock`.
    inputLockId = lockId;
    return true;
}

void BoardgamePieceMonitor::announce() {
    if (updateManager) updateManager->Add(*this);
}

}  // namespace kvr::playmat
