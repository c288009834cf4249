#pragma once

#include <memory>

#include "commands/base/command.h"
#include "net/selection/selection_messages.h"

namespace kvr::match {

/// Opens an offer on the scene's `Selection`. An offer still open is closed without a word first, a frame before.
class SelectionOffer final : public commands::Command {
public:
    /// Throws `ArgumentNullException` for no offer.
    explicit SelectionOffer(std::shared_ptr<net::SelectionMessage> offer);

private:
    engine::Routine execute() override;

    std::shared_ptr<net::SelectionMessage> offer;
};

/// Closes the open offer, when the server says that it is over.
class SelectionEndOffer final : public commands::Command {
public:
    explicit SelectionEndOffer(const std::shared_ptr<net::SelectionFinished>& /*message*/) {}

private:
    engine::Routine execute() override;
};

}  // namespace kvr::match
