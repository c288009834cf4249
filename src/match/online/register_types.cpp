/*
 * Adds two groups of types to the engine's type registry: the match classes with those that work
 * beside them, then a run of types such as ResignMatchMessage and GamePaused. QuillanMatch goes in
 * with QuillanOnlineMatch, which derives from it.
 */
#include "match/online/register_types.h"

#include "engine/types/type_registry.h"
#include "match/model/disable_on_non_resumable_match.h"
#include "match/online/control_messages.h"
#include "match/online/game_chat_provider.h"
#include "match/online/quillan_online_match.h"
#include "match/roads/command_parser.h"
#include "match/roads/pbm_notifications.h"

namespace kvr::match {

void RegisterOnlineTypes() {
    engine::Types::Register<QuillanMatch, QuillanOnlineMatch, DisableOnNonResumableMatch, CommandParser,
                            GameChatProvider, PBMNotifications>();
    engine::Types::Register<ResignGame, ResignMatchMessage, ReconnectToGame, RequestAILogging, GamePaused,
                            PlayerNotInGame>();
}

}  // namespace kvr::match
