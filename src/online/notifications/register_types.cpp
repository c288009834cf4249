#include "online/notifications/register_types.h"

#include "engine/types/type_registry.h"

namespace kvr::online {

void RegisterNotificationTypes() {}

}  // namespace kvr::online
