/*
 * Puts the progression's types into the engine's type registry through RegisterProgressTypes,
 * which the menus' RegisterTypes calls second, right after the news types. It takes no arguments,
 * returns nothing and keeps no state here.
 */
#include "menus/progress/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/progress/challenge_achievements.h"
#include "menus/progress/challenge_dialog.h"
#include "menus/progress/challenges.h"
#include "menus/progress/instantiate_by_level.h"
#include "menus/progress/level_up_bar.h"
#include "menus/progress/level_util.h"
#include "menus/progress/offline_challenges.h"

namespace kvr::menus {

void RegisterProgressTypes() {
    engine::Types::Register<AchievementsButton, LevelUtil, Challenges, InstantiateByLevel>();
    engine::Types::Register<GameChallengeDialogRenderer, ChallengeRenderer, LevelUpBarRenderer,
                            ChallengeCompletedSubscriber>();
    engine::Types::Register<SyncChallenges, SyncChallengeData, ResetChallenges, SyncChallengesSuccess>();
}

}  // namespace kvr::menus
