/*
 * Binds the device registration to its field names; the mark makes it a message, since the struct
 * has no message base.
 */
#include "net/payloads/push_notifications.h"

#include "net/json/message_marks.h"

namespace kvr::net {

using engine::Type;

void RegisterDeviceForPushNotifications::Describe(Type<RegisterDeviceForPushNotifications>& type) {
    type.Mark(KvrJsonMessageAttribute{})
        .Field("deviceType", &RegisterDeviceForPushNotifications::DeviceType)
        .Field("deviceID", &RegisterDeviceForPushNotifications::DeviceID);
}

}  // namespace kvr::net
