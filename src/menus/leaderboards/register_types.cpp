/*
 * Hands the leaderboard dialogs, their row and toast components and the `GetFriendRanks` request
 * to the engine's type registry in one call.
 */
#include "menus/leaderboards/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/leaderboards/leaderboards.h"

namespace kvr::menus {

void RegisterLeaderboardTypes() {
    engine::Types::Register<LeaderboardEntry, LeaderboardDialogRenderer, MarrowickLeaderboardDialogRenderer,
                            RankingsMenu, MarrowickPointsToastRenderer, GetFriendRanks>();
}

}  // namespace kvr::menus
