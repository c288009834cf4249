#include "match/model/game_ended.h"

namespace kvr::match {

void GameEnded::Describe(engine::Type<GameEnded>& type) {
    type.Base<net::GameMessage>()
        .Field("winnerList", &GameEnded::winnerList)
        .Field("loserMap", &GameEnded::loserMap)
        .Field("draw", &GameEnded::draw);
}

}  // namespace kvr::match
