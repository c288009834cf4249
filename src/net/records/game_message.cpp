#include "net/records/game_message.h"

namespace kvr::net {

void GameMessage::Describe(engine::Type<GameMessage>& type) {
    type.Base<NetworkMessageEvent>().Base<IGameMessage>().Field("gameID", &GameMessage::gameID);
}

void EffectMessage::Describe(engine::Type<EffectMessage>& type) {
    type.Base<IGameMessage>().Field("gameID", &EffectMessage::gameID);
}

}  // namespace kvr::net
