/*
 * Runs the opening and the closing of an offer on the scene's Selection as commands.
 */
#include "match/selection/selection_offer.h"

#include "engine/base/exceptions.h"
#include "match/selection/selection.h"

namespace kvr::match {

SelectionOffer::SelectionOffer(std::shared_ptr<net::SelectionMessage> offer) : offer(std::move(offer)) {
    if (!this->offer) throw engine::ArgumentNullException("offer");
}

engine::Routine SelectionOffer::execute() {
    const engine::Ref<Selection> selection = Selection::Get();
    if (selection->CurrentOffer()) {
        selection->EndOfferSilently();
        // Waits only after closing an earlier offer; with none open, the new offer begins without
        // a pause.
        co_yield engine::NextFrame;
    }
    selection->BeginOffer(offer);
}

engine::Routine SelectionEndOffer::execute() {
    const engine::Ref<Selection> selection = Selection::Get();
    // With no offer open, the command does nothing.
    if (selection->CurrentOffer()) selection->EndOffer();
    co_return;
}

}  // namespace kvr::match
