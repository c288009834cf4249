/*
 * Offers pieces for dragging and records each drop as an answer. It runs when the piece monitor
 * turns dirty, so a drop reaches it through the update manager and not by polling.
 */
#include "support/playmat/selection_stand_in.h"

#include "core/services/finder.h"

namespace kvr::testing {

void SelectionStandIn::OnStart() {
    core::Finder::FindOrThrow(pointer);
    core::Finder::FindOrThrow(monitor);
    core::Finder::FindOrThrow(updates);
    updates->UpdateMeWhenThisIsDirty(*this, monitor);
}

void SelectionStandIn::OnDestroy() {
    // Either service may be gone already when the scene is torn down.
    if (updates && monitor) updates->DontUpdateMeWhenThisIsDirty(*this, monitor);
}

void SelectionStandIn::OfferDrag(const std::vector<core::EntityID>& pieces, std::vector<core::EntityID> targets) {
    pointer->EnableClickAndDrag(pieces);
    monitor->SetValidTargets(std::make_shared<std::vector<core::EntityID>>(std::move(targets)));
}

void SelectionStandIn::DirtyUpdate() {
    if (!monitor->IsCommitted() || !monitor->CommittedPiece()->data) return;
    answers.emplace_back(monitor->CommittedPiece()->data->EntityID, monitor->DropTarget());
    // The answer is stored above before this clean-up, because clearing the monitor gives up the
    // piece and target it was read from.
    pointer->DisableClickAndDrag();
    monitor->SetValidTargets(nullptr);
    monitor->Clear();
    pointer->ClearDropped();
}

}  // namespace kvr::testing
