/*
 * Registers the payload messages with the engine's type registry, in groups that roughly follow
 * the payload headers. A new payload message needs an entry here as well as its Describe.
 */
#include "net/payloads/register_types.h"

#include "engine/types/type_registry.h"
#include "net/payloads/archetype_lists.h"
#include "net/payloads/effects.h"
#include "net/payloads/leaderboards.h"
#include "net/payloads/matchmaking.h"
#include "net/payloads/push_notifications.h"

namespace kvr::net {

void RegisterPayloadTypes() {
    using engine::Types::Register;
    Register<MatchFound, MatchQueueEntered, RegisterDeviceForPushNotifications>();
    Register<GetLeaderBoardRankings, GetUserRankingView>();
    Register<LeaderBoardRankings, LeaderBoardUserRankings, LeaderBoardQueryFailed>();
    Register<GetProtobufAllArchetypesList, GetProtobufArchetypesList, GetProtobufArchetypesLists,
             AllArchetypesChecksumMatch>();
    Register<AIInfoMessage, AnimationDelayEffect, GameEffectMessage, GameLogMessage>();
    // FXUnitMessage is listed beside PlayFXUnit, which derives from it, because each is a message
    // type of its own.
    Register<EffectPlayed, AIDelayEffect, CameraTransitionEffect, FXUnitMessage, PlayFXUnit,
             InteractedWithAThingEffect>();
}

}  // namespace kvr::net
