#pragma once

#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "engine/base/ordered_map.h"
#include "net/records/game_message.h"

namespace kvr::match {

/// The server's word that a match is over: who won, who lost and why, or that it was drawn.
struct GameEnded : net::GameMessage {
    static void Describe(engine::Type<GameEnded>& type);

    /// The winner list holds the account.
    bool DidPlayerWin(const core::AccountID& account) const;

    std::vector<core::AccountID> winnerList;
    engine::OrderedMap<core::AccountID, std::string> loserMap;
    bool draw = false;
};

}  // namespace kvr::match
