#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boardview/containers/container_view.h"
#include "boardview/views/unit_view.h"
#include "boardview/views/view_manager.h"
#include "core/ids/id_kinds.h"
#include "data/updates/update_manager.h"

namespace kvr::playmat {

/// The entities onto which the piece in hand may go; none while no drag choice is offered. Shared, never copied.
using ValidTargetList = std::shared_ptr<const std::vector<core::EntityID>>;

/// The match screen's record of the piece the player is handling: which view was picked up and from where, over which
/// target it is held and whether it was put down. Each change is announced through the `UpdateManager`. A lock id
/// keeps two input routes apart: a call under another id than the holder's does nothing.
class BoardgamePieceMonitor : public engine::Component {
public:
    static void Describe(engine::Type<BoardgamePieceMonitor>& type);

    void OnEnable() override;

    const engine::Ref<boardview::UnitView>& ActivePiece() const { return activePiece; }
    const engine::Ref<boardview::UnitView>& CommittedPiece() const { return committedPiece; }
    const engine::Ref<boardview::ContainerView>& OriginContainer() const { return activePieceOrigin; }
    bool IsCommitted() const { return static_cast<bool>(committedPiece); }
    const std::optional<core::EntityID>& DropTarget() const { return dropTarget; }
    const ValidTargetList& ValidTargets() const { return validTargets; }
    /// Needs no lock.
    void SetValidTargets(ValidTargetList targets);
    /// The holder of the lock; empty while free.
    const std::string& InputLockId() const { return inputLockId; }

    void PickUpPiece(const engine::Ref<boardview::UnitView>& view, const std::string& lockId);
    /// Through the entity's view on the default layer; one that is not a unit view is not taken. An entity
    /// without a view makes the look-up throw.
    void PickUpPiece(const data::EntityPtr& entity, const std::string& lockId);
    void PickupPiece(const core::EntityID& id, const std::string& lockId);
    void MovePiece(const boardview::UnitPositionPtr& position, const std::string& lockId);
    /// Announces every call, the same target again too.
    void SetDropTarget(std::optional<core::EntityID> id, const std::string& lockId);
    virtual void DropPiece(const std::string& lockId);
    /// Forgets the pieces and the target, and frees the lock; the origin stays until the next pick-up names one.
    void Clear();
    /// Takes the lock when it is free or already the id's.
    bool Lock(const std::string& lockId);
    void unlock() { inputLockId.clear(); }

protected:
    virtual void setActivePiece(const engine::Ref<boardview::UnitView>& view, const std::string& lockId);
    bool passes(const std::string& lockId) const { return inputLockId.empty() || inputLockId == lockId; }
    void announce();

    std::string inputLockId;
    engine::Ref<boardview::UnitView> activePiece;
    engine::Ref<boardview::UnitView> committedPiece;
    engine::Ref<boardview::ContainerView> activePieceOrigin;
    std::optional<core::EntityID> dropTarget;
    ValidTargetList validTargets;
    engine::Ref<boardview::ViewManager> viewManager;
    engine::Ref<data::UpdateManager> updateManager;
};

}  // namespace kvr::playmat
