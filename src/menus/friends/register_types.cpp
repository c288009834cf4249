/*
 * Registers the component and dialog types of the friends menus with the engine in one call. The
 * InviteToGame command of friend_list.h is not among them, as it is no component and has no
 * Describe.
 */
#include "menus/friends/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/friends/add_friend.h"
#include "menus/friends/friend_game.h"
#include "menus/friends/friend_list.h"
#include "menus/friends/game_password_prompt.h"

namespace kvr::menus {

void RegisterFriendTypes() {
    engine::Types::Register<FriendListRenderer, FriendListMenu, FriendListMenuItem, FriendInvitationMenuItem,
                            InvitationsCount, RemoveFriendConfirmation, InviteToGameConfirmation>();
    engine::Types::Register<AddFriendDialog, ScrollRectElementSnap>();
    engine::Types::Register<FriendSelectMenu, CreateFriendGame, CreateFriendGameSlot, GamePasswordPromptDialog>();
}

}  // namespace kvr::menus
