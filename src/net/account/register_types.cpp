/*
 * Hands the account types to the engine's type registry: the provider and setting storages, the
 * sign-in and settings types, and the messages that change account properties.
 */
#include "net/account/register_types.h"

#include "engine/types/type_registry.h"
#include "net/account/account_provider.h"
#include "net/account/account_settings.h"

namespace kvr::net {

void RegisterAccountTypes() {
    using engine::Types::Register;
    Register<AccountProvider, HeskServerSettingStorage, MovedHeskServerSettingStorage>();
    Register<SerializableAccount, AuthenticationSuccessful, SetAccountSettings>();
    Register<AccountPropertiesUpdated, AccountPropertyRemoved, AccountPropertyRemoved2>();
}

}  // namespace kvr::net
