#include "menus/progress/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/progress/challenge_achievements.h"
#include "menus/progress/challenges.h"
#include "menus/progress/instantiate_by_level.h"
#include "menus/progress/level_util.h"
#include "menus/progress/offline_challenges.h"

namespace kvr::menus {

void RegisterProgressTypes() {
    engine::Types::Register<AchievementsButton, LevelUtil, Challenges, InstantiateByLevel>();
    engine::Types::Register<SyncChallenges, SyncChallengeData, ResetChallenges, SyncChallengesSuccess>();
}

}  // namespace kvr::menus
