/*
 * Enters the badge component in the engine's type registry.
 */
#include "menus/badges/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/badges/continue_games_badge.h"

namespace kvr::menus {

void RegisterBadgeTypes() {
    engine::Types::Register<ContinueGamesBadge>();
}

}  // namespace kvr::menus
