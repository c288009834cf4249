#include "menus/progress/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/progress/challenge_achievements.h"

namespace kvr::menus {

void RegisterProgressTypes() {
    engine::Types::Register<AchievementsButton>();
}

}  // namespace kvr::menus
