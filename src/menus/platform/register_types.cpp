#include "menus/platform/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/platform/game_configuration.h"

namespace kvr::menus {

void RegisterPlatformTypes() {
    engine::Types::Register<ToggleConfigValue, StringCustomChoiceConfigValue, GameConfiguration,
                            GameConfigurationProvider, MatchConfigToggleRenderer, MatchConfigStringChoiceRenderer>();
}

}  // namespace kvr::menus
