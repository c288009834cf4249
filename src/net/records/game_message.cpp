/*
 * Describes the two bases that match messages build on, so that a derived description need list
 * just its own fields.
 */
#include "net/records/game_message.h"

#include "net/json/message_marks.h"

namespace kvr::net {

void GameMessage::Describe(engine::Type<GameMessage>& type) {
    type.Base<NetworkMessageEvent>().Base<IGameMessage>().Field("gameID", &GameMessage::gameID);
}

// Names no NetworkMessageEvent base, as an effect is no event; the mark sets it apart instead.
void EffectMessage::Describe(engine::Type<EffectMessage>& type) {
    type.Base<IGameMessage>().Mark(KvrJsonEffectAttribute{}).Field("gameID", &EffectMessage::gameID);
}

}  // namespace kvr::net
