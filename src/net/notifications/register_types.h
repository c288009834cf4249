#pragma once

namespace kvr::net {

void RegisterNotificationTypes();

}  // namespace kvr::net
