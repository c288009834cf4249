/*
 * Holds the pipeline while a selection is open, asking the selection factory afresh at each
 * Blocking call. Enqueue only watches for a resignation, which sets a flag that is never cleared.
 */
#include "match/consumer/predict_play_queue.h"

#include "core/services/finder.h"
#include "match/selection/selection_node_command_factory.h"
#include "net/records/pbm_messages.h"
#include "net/records/sequence_messages.h"

namespace kvr::match {

PredictPlayQueue::PredictPlayQueue()
    : selectionCommands(core::Finder::FindOrThrow<FlavoredSelectionNodeCommandFactory>()) {}

bool PredictPlayQueue::Blocking() const {
    return !resigned && selectionCommands->InSelection();
}

void PredictPlayQueue::Enqueue(const GameMessagePtr& message, core::ErrorInfo& error) {
    error = core::ErrorInfo::NONE;
    const auto envelope = std::dynamic_pointer_cast<net::SequenceMessage>(message);
    // Other messages leave the flag alone and report no error.
    if (envelope && std::dynamic_pointer_cast<net::ResignedFromGame>(envelope->Msg)) resigned = true;
}

}  // namespace kvr::match
