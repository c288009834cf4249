/*
 * Hands the record and message types of a match to the engine's type registry, grouped roughly by
 * the header that declares them. A new type of these headers that the registry must know has to be
 * added to one of the lists.
 */
#include "net/records/register_types.h"

#include "engine/types/type_registry.h"
#include "net/records/client_actions.h"
#include "net/records/entity_messages.h"
#include "net/records/game_session.h"
#include "net/records/pbm_messages.h"
#include "net/records/sequence_messages.h"
#include "net/records/serialized_game_state.h"

namespace kvr::net {

void RegisterRecordTypes() {
    using engine::Types::Register;
    Register<SerializedGameState, EffectMessage>();
    Register<KVRGameSession, KVRGameProperty, KVRPlayerSession, URLPayload>();
    // PingMsg, PongMsg and LeaveWithoutResigningSession have no fields of their own; their type is
    // the whole message.
    Register<AckMsg, PingMsg, PongMsg, JoinGameSession, ReJoinGameSession, GameSessionJoined, GameSessionLeft,
             JoinGameError, ServerResign, LeaveWithoutResigningSession>();
    Register<PBMMatchFound, PBMTurnReady, PBMGameEnded, PBMGameResigned, ResignPBMGame, CancelPBMTurn,
             ResignedFromGame>();
    Register<EntityAdded, EntityIntroduced, EntityMoved, EntityDestroyed, AttributeModified, AttributesReset,
             ActivePlayerSet, Shuffled, IdleResignFromGame, PassToPlayer, PlayerStillInGame, PostMulligan>();
    Register<SequenceMessage, StartSequence, StopSequence>();
    Register<ClientAction, ShowPopup, ShowCutScene, TutorialEvent, InteractedWithAThing>();
    // These are no messages but the player entries that the play-by-mail messages hold in lists.
    Register<AccountIDUsername, AccountIDUsernameMetadata>();
}

}  // namespace kvr::net
