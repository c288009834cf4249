#pragma once

#include "engine/base/ref.h"
#include "match/pipeline/tempra.h"

namespace kvr::match {

class FlavoredSelectionNodeCommandFactory;

/// A stage of the pipeline that holds the match's messages while the player is choosing, so that the server does not
/// overtake what the client predicts; once the player has resigned it holds nothing again.
class PredictPlayQueue final : public ITempraExecutionQueue {
public:
    /// Throws `InvalidOperationException` when the scene has no `FlavoredSelectionNodeCommandFactory`.
    PredictPlayQueue();

    using ITempraExecutionQueue::Enqueue;
    bool Blocking() const override;
    /// Takes every message; a resignation in its envelope releases the queue for good.
    void Enqueue(const GameMessagePtr& message, core::ErrorInfo& error) override;

    bool Resigned() const { return resigned; }

private:
    engine::Ref<FlavoredSelectionNodeCommandFactory> selectionCommands;
    bool resigned = false;
};

}  // namespace kvr::match
