#pragma once

#include <memory>

#include "support/rules/edition/edition_match.h"

namespace kvr::testing {

/// The fixture edition's match as its game server hosts it: the results go to every player as `GameEnded`.
class HostedEditionMatch : public EditionMatch {
public:
    /// Configured and set up.
    static std::shared_ptr<HostedEditionMatch> Create(std::shared_ptr<app::MatchInitData> mid);

protected:
    std::shared_ptr<net::NetworkMessageEvent> gameEnded(const EditionResults& results) override;
};

}  // namespace kvr::testing
