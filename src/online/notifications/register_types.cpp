/*
 * Enters the notification connector and the two online-status components into the engine's type
 * registry in one call.
 */
#include "online/notifications/register_types.h"

#include "engine/types/type_registry.h"
#include "online/notifications/online_status.h"
#include "online/notifications/platform_notifications_source.h"

namespace kvr::online {

void RegisterNotificationTypes() {
    engine::Types::Register<PlatformNotificationsConnector, OnlineStatusIndicator, PlayerOnlineStatusMonitor>();
}

}  // namespace kvr::online
