/*
 * Makes an account component, reads the server settings from one of its attributes, and joins both
 * in one composition, so that the settings can be found from the account that is returned.
 */
#include "app/accounts/tamble_account_provider.h"

#include "data/attributes/rv_attributes.h"
#include "settings/server/server_settings_data.h"

namespace kvr::app {

net::AccountPtr TambleAccountProvider::Create(const net::SerializableAccount& account) {
    const auto component = std::make_shared<net::AccountComponent>(account);
    const auto serverSettings =
        std::make_shared<settings::ServerSettingsData>(component->GetAttribute(data::RVAttributes::AccountSettings));
    // A pointer from a look-up keeps the composition alive.
    return data::DataComposition::Create({component, serverSettings})->GetOne<net::AccountComponent>();
}

}  // namespace kvr::app
