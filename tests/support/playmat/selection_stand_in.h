#pragma once

#include <optional>
#include <vector>

#include "playmat/monitor/piece_monitor.h"
#include "playmat/pointer/click_and_drag.h"

namespace kvr::testing {

/// What an edition's selection logic does with the pointer: it offers pieces to click and to drag, gives the targets
/// of a drag to the piece monitor, and answers a drop, after which the pointer hit-tests presses again.
class SelectionStandIn : public data::DirtyBehaviour {
public:
    void OnStart() override;
    void OnDestroy() override;
    void DirtyUpdate() override;

    /// A drag choice: the pieces that may move, and where to.
    void OfferDrag(const std::vector<core::EntityID>& pieces, std::vector<core::EntityID> targets);

    /// Each answered drop: the piece and the target, none for a drop over no valid target.
    std::vector<std::pair<core::EntityID, std::optional<core::EntityID>>> answers;

private:
    engine::Ref<playmat::WuxClickAndDrag> pointer;
    engine::Ref<playmat::BoardgamePieceMonitor> monitor;
    engine::Ref<data::UpdateManager> updates;
};

}  // namespace kvr::testing
