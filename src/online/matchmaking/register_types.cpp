#include "online/matchmaking/register_types.h"

#include "engine/types/type_registry.h"

namespace kvr::online {

void RegisterMatchmakingTypes() {}

}  // namespace kvr::online
