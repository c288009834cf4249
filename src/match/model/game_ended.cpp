/*
 * Registers the fields of the end message by name and finds a winner by searching the winner list,
 * so an empty list means that nobody won.
 */
#include "match/model/game_ended.h"

#include <algorithm>

namespace kvr::match {

void GameEnded::Describe(engine::Type<GameEnded>& type) {
    type.Base<net::GameMessage>()
        .Field("winnerList", &GameEnded::winnerList)
        .Field("loserMap", &GameEnded::loserMap)
        .Field("draw", &GameEnded::draw);
}

bool GameEnded::DidPlayerWin(const core::AccountID& account) const {
    return std::ranges::find(winnerList, account) != winnerList.end();
}

}  // namespace kvr::match
