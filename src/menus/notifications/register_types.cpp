/*
 * Registers the pop-up dialog, the push responder and the notification display with the engine's
 * type registry.
 */
#include "menus/notifications/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/notifications/notification_popup.h"
#include "menus/notifications/wux_notifications.h"

namespace kvr::menus {

void RegisterNotificationTypes() {
    engine::Types::Register<NotificationPopupDialog, PushNotificationResponder, WuxNotifications>();
}

}  // namespace kvr::menus
