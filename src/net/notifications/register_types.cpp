/*
 * Registers the notification component and its messages with the engine's type registry in a
 * single call.
 */
#include "net/notifications/register_types.h"

#include "engine/types/type_registry.h"
#include "net/notifications/hesk_notifications_source.h"

namespace kvr::net {

void RegisterNotificationTypes() {
    engine::Types::Register<Notifications, Notification, GetNotifications, NotificationsRequested,
                            AcknowledgeNotification>();
}

}  // namespace kvr::net
