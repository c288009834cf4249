/*
 * Enters the matchmaking types into the engine's type registry through a single call, so a new
 * type of this kind has to be added to one of its lists to be registered along with them.
 */
#include "online/matchmaking/register_types.h"

#include "engine/types/type_registry.h"
#include "online/matchmaking/casual_game_select.h"
#include "online/matchmaking/matchmaking_messages.h"
#include "online/matchmaking/play_queue.h"
#include "online/matchmaking/queue_widgets.h"
#include "online/matchmaking/server_version_number_text.h"

namespace kvr::online {

void RegisterMatchmakingTypes() {
    using engine::Types::Register;
    Register<PlayPBMTurn, DismissPBMGame, GetQueuesAccountIsIn, LeaveSpecificQueue, RequestPBMFriendMatch>();
    Register<SpecificQueueLeft, MatchQueuePlayerEntered, QueueList, PBMTurnFinished>();
    Register<PlayQueue, RankedQueueDisabler, QueuePopup, CasualGameSelect, ServerVersionNumberText>();
}

}  // namespace kvr::online
