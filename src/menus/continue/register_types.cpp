/*
 * Registers the player list and continue game types with the engine's type registry, all of them
 * in one call.
 */
#include "menus/continue/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/continue/continue_game_menu.h"
#include "menus/continue/player_list.h"

namespace kvr::menus {

void RegisterContinueTypes() {
    engine::Types::Register<PlayerListRendererView, PlayerListRenderer, ContinueGameMenuItem, ContinueGameMenu,
                            ContinueGameVisibility>();
}

}  // namespace kvr::menus
