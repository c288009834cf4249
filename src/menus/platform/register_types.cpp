/*
 * Registers the platform's configuration, menu and game selection types with the engine's type
 * registry, all in one call.
 */
#include "menus/platform/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/platform/game_configuration.h"
#include "menus/platform/platform_lobby.h"
#include "menus/platform/platform_menus.h"

namespace kvr::menus {

void RegisterPlatformTypes() {
    engine::Types::Register<ToggleConfigValue, StringCustomChoiceConfigValue, GameConfiguration,
                            GameConfigurationProvider, MatchConfigToggleRenderer, MatchConfigStringChoiceRenderer>();
    // PlaydenCatalogItem is not listed: it is a plain struct without a Describe, handed to
    // GameListItemRenderer in code.
    engine::Types::Register<PlaydenLandingSelectMenu, PlaydenLobbySelectMenu, PlaydenExploreGamesMenu, PlaydenChatView,
                            GameListItemRenderer, PlaydenGateway, PlaydenCompanionsMenu>();
    engine::Types::Register<PlaydenRankedGameSelect, PlaydenCreateGameMenu>();
}

}  // namespace kvr::menus
