#include "net/register_types.h"

#include "engine/types/type_registry.h"
#include "net/account/account_messages.h"
#include "net/account/account_provider.h"
#include "net/json/plugins/register_types.h"
#include "net/localization/localization_provider.h"
#include "net/notifications/notifications.h"
#include "net/records/serialized_game_state.h"
#include "net/session/session_provider.h"

namespace kvr::net {

void RegisterTypes() {
    using engine::Types::Register;
    RegisterCodecPlugIns();
    Register<SessionProvider, AccountProvider, Notifications, LocalizationProvider>();
    Register<SerializableAccount, AuthenticationSuccessful, SetAccountSettings>();
    Register<AccountPropertiesUpdated, AccountPropertyRemoved, AccountPropertyRemoved2>();
    Register<Notification, GetAllLocalizationReleases, AllLocalizationReleases>();
    Register<SerializedGameState>();
}

}  // namespace kvr::net
