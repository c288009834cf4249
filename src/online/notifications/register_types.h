#pragma once

namespace kvr::online {

void RegisterNotificationTypes();

}  // namespace kvr::online
