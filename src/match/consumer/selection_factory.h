#pragma once

#include <memory>

#include "match/pipeline/selection_queue.h"

namespace kvr::match {

/// Opens an offer for each offer message and ends it for each finish.
class SelectionFactory final : public ISelectionCommandParser {
public:
    /// The one that every consumer shares.
    static const std::shared_ptr<SelectionFactory>& Instance();

    commands::CommandPtr GetCommand(const std::shared_ptr<net::SelectionMessage>& message) override;
    commands::CommandPtr GetCommand(const std::shared_ptr<net::SelectionFinished>& message) override;
};

}  // namespace kvr::match
