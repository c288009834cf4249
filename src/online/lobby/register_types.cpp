/*
 * Enters the lobby's types in the engine's type registry through one call, grouped by the part
 * each plays.
 */
#include "online/lobby/register_types.h"

#include "engine/types/type_registry.h"
#include "online/lobby/chat_messages.h"
#include "online/lobby/chat_provider.h"
#include "online/lobby/chat_view.h"
#include "online/lobby/lobby_messages.h"
#include "online/lobby/lobby_session_provider.h"

namespace kvr::online {

void RegisterLobbyTypes() {
    using engine::Types::Register;
    // The session provider, the chat provider and the chat views, as opposed to the messages
    // below.
    Register<LobbySessionProvider, LobbyChatProvider, ChatView, ChatMessageView>();
    // What a client asks of the lobby; the next group holds what the lobby sends back or
    // announces.
    Register<RegisterLobbyUser, GetLobbyGames, GetAllLobbyGames, CreateLobbyGame, JoinLobbyGame, LeaveLobbyGame,
             StartLobbyGameEarly, UpdateLobbyGamePlayerMetadata>();
    Register<LobbyUserRegistered, LobbyGameList, AllLobbyGameList, LobbyGameAdded, LobbyGameRemoved, LobbyJoined,
             LobbyLeft, LobbyJoinFailed, LobbyGameStarted, LobbyGamePlayerMetadataUpdated>();
    // The lobby reads its chat line without an envelope, so that line is no registered message.
    Register<GetLobbyChat, LobbyChatMessages, LobbyChatMessageAdded>();
    // Chat inside a game has its own message types, apart from the lobby chat above.
    Register<GetGameChat, AddGameChat, GameChatMessages, GameChatAdded>();
}

}  // namespace kvr::online
