#include "online/platform/register_types.h"

#include "engine/types/type_registry.h"

namespace kvr::online {

void RegisterPlatformTypes() {}

}  // namespace kvr::online
