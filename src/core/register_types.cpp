#include "core/register_types.h"

#include "core/services/game_managers.h"
#include "engine/types/type_registry.h"

namespace kvr::core {

void RegisterTypes() {
    engine::Types::Register<GameManagers>();
}

}  // namespace kvr::core
