/*
 * Calls the register functions of the four online areas in a fixed order: platform, notifications,
 * matchmaking, and lobby last.
 */
#include "online/register_types.h"

#include "online/lobby/register_types.h"
#include "online/matchmaking/register_types.h"
#include "online/notifications/register_types.h"
#include "online/platform/register_types.h"

namespace kvr::online {

void RegisterTypes() {
    RegisterPlatformTypes();
    RegisterNotificationTypes();
    RegisterMatchmakingTypes();
    RegisterLobbyTypes();
}

}  // namespace kvr::online
