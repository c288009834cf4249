/*
 * Registers the achievements' provider with its statuses, and the messages that request and report
 * them, with the engine's type registry.
 */
#include "net/achievements/register_types.h"

#include "engine/types/type_registry.h"
#include "net/achievements/achievement_statuses.h"

namespace kvr::net {

void RegisterAchievementTypes() {
    using engine::Types::Register;
    Register<Achievements, AchievementStatuses>();
    Register<GetAchievements, GetDailyQuests, ListAchievements, AchievementProgress, AchievementCompleted>();
}

}  // namespace kvr::net
