#include "online/platform/register_types.h"

#include "engine/types/type_registry.h"
#include "online/platform/platform_authentication.h"
#include "online/platform/platform_provider.h"

namespace kvr::online {

void RegisterPlatformTypes() {
    engine::Types::Register<PlatformProvider, PlatformSessionProvider>();
}

}  // namespace kvr::online
