/*
 * Declares a device registration as a plain struct of two strings, without a message base.
 */
#pragma once

#include <string>

#include "engine/types/type.h"

namespace kvr::net {

struct RegisterDeviceForPushNotifications {
    static void Describe(engine::Type<RegisterDeviceForPushNotifications>& type);

    std::string DeviceType;
    std::string DeviceID;
};

}  // namespace kvr::net
