/*
 * Binds the two matchmaking messages, one for entering the queue and one for a found match, to
 * their field names.
 */
#include "net/payloads/matchmaking.h"

namespace kvr::net {

using engine::Type;

void MatchFound::Describe(Type<MatchFound>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("gameID", &MatchFound::GameID)
        .Field("players", &MatchFound::Players)
        .Field("gameOptions", &MatchFound::GameOptions);
}

void MatchQueueEntered::Describe(Type<MatchQueueEntered>& type) {
    type.Base<NetworkMessageEvent>().Field("estimatedWaitTime", &MatchQueueEntered::EstimatedWaitTime);
}

}  // namespace kvr::net
