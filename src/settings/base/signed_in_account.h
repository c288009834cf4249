#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/ids/id_kinds.h"

namespace kvr::settings {

class ServerSettingsData;

/// What the settings know of the player's account. The scene's account provider implements it, and the service
/// locator finds it.
class ISignedInAccount {
public:
    virtual ~ISignedInAccount() = default;

    /// None while nobody is signed in.
    virtual std::optional<core::AccountID> SignedInAccountID() = 0;
    /// Never 0; moves with every sign-in, sign-out and change of account.
    virtual std::uint64_t AccountVersion() = 0;
    /// Asked only while someone is signed in. Throws when that account has none.
    virtual std::shared_ptr<ServerSettingsData> AccountSettingsData() = 0;
};

}  // namespace kvr::settings
