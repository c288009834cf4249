/*
 * Registers five types of the platform module with the engine's type registry in one call, so that
 * the caller needs none of their headers.
 */
#include "online/platform/register_types.h"

#include "engine/types/type_registry.h"
#include "online/platform/login.h"
#include "online/platform/platform_authentication.h"
#include "online/platform/platform_data_responders.h"
#include "online/platform/platform_provider.h"

namespace kvr::online {

void RegisterPlatformTypes() {
    engine::Types::Register<PlatformProvider, PlatformSessionProvider, FriendInvitationResponder, LogoutEndorser,
                            BoardgamesTextInputValidator>();
}

}  // namespace kvr::online
