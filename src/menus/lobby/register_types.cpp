/*
 * Registers the lobby's screens, dialogs, widgets and seat element with the engine's type registry
 * in one call, so that their described fields and operations are known to it.
 */
#include "menus/lobby/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/lobby/game_lobby.h"
#include "menus/lobby/lobby_widgets.h"
#include "menus/lobby/ranked_game_select.h"
#include "menus/lobby/waiting_room.h"

namespace kvr::menus {

void RegisterLobbyTypes() {
    engine::Types::Register<BaseGameLobbyView, RankedGameSelect, LobbyScreenData, GameLobby, OnlineGameMenuItem>();
    engine::Types::Register<PlayerUIElement, WaitingForPlayersDialog, GotoLobby, QueueButtons>();
}

}  // namespace kvr::menus
