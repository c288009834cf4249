/*
 * Describes the messages of play-by-mail games, from a match being found, through its turns, to
 * its end or a resignation. Most are NetworkMessageEvents that carry the match id as a field of
 * their own, while ResignedFromGame gets it from GameMessage. ResignPBMGame has no base at all and
 * relies on a mark.
 */
#include "net/records/pbm_messages.h"

#include "net/json/message_marks.h"

namespace kvr::net {

using engine::Type;

void PBMMatchFound::Describe(Type<PBMMatchFound>& type) {
    type.Base<NetworkMessageEvent>()
        .Named("Quillan.messages.PBMMatchFound")
        .Field("gameID", &PBMMatchFound::GameID)
        .Field("playerSlots", &PBMMatchFound::playerSlots)
        .Field("gameOptions", &PBMMatchFound::GameOptions)
        .Field("gameName", &PBMMatchFound::GameName);
}

// The member playerSlots goes by "players" here but by "playerSlots" in PBMMatchFound, so the two
// descriptions cannot be swapped or merged.
void PBMTurnReady::Describe(Type<PBMTurnReady>& type) {
    type.Base<NetworkMessageEvent>()
        .Named("Quillan.messages.PBMTurnReady")
        .Field("gameID", &PBMTurnReady::GameID)
        .Field("players", &PBMTurnReady::playerSlots)
        .Field("gameOptions", &PBMTurnReady::GameOptions)
        .Field("turnNumber", &PBMTurnReady::TurnNumber)
        .Field("gameName", &PBMTurnReady::GameName);
}

// The second base adds no data; it lets code ask for the match id through GetGameID() without
// knowing the concrete message.
void PBMGameEnded::Describe(Type<PBMGameEnded>& type) {
    type.Base<NetworkMessageEvent>()
        .Base<IPBMGameEnded>()
        .Named("Quillan.messages.PBMGameEnded")
        .Field("gameID", &PBMGameEnded::GameID)
        .Field("players", &PBMGameEnded::Players);
}

void PBMGameResigned::Describe(Type<PBMGameResigned>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("gameID", &PBMGameResigned::gameID)
        .Field("playerSlots", &PBMGameResigned::playerSlots)
        .Field("gameOptions", &PBMGameResigned::gameOptions)
        .Field("gameName", &PBMGameResigned::gameName);
}

// With no NetworkMessageEvent base to build on, the type carries the message mark itself.
void ResignPBMGame::Describe(Type<ResignPBMGame>& type) {
    type.Named("wux.src.matchMaking.messages.ResignPBMGame")
        .Mark(KvrJsonMessageAttribute{})
        .Field("gameID", &ResignPBMGame::gameID);
}

void CancelPBMTurn::Describe(Type<CancelPBMTurn>& type) {
    type.Base<NetworkMessageEvent>().Field("gameID", &CancelPBMTurn::gameID);
}

void ResignedFromGame::Describe(Type<ResignedFromGame>& type) {
    type.Base<GameMessage>()
        .Field("eloChange", &ResignedFromGame::eloChange)
        .Field("newEloRating", &ResignedFromGame::newEloRating);
}

}  // namespace kvr::net
