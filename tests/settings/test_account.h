#pragma once

#include "engine/scene/component.h"
#include "settings/base/signed_in_account.h"

namespace kvr::settings {

/// An account provider that a test signs in by hand.
class TestAccount final : public engine::Component, public ISignedInAccount {
public:
    void SignIn(core::AccountID newID, std::shared_ptr<ServerSettingsData> newSettings = nullptr) {
        id = newID;
        settings = std::move(newSettings);
        ++version;
    }

    std::optional<core::AccountID> SignedInAccountID() override { return id; }
    std::uint64_t AccountVersion() override { return version; }
    std::shared_ptr<ServerSettingsData> AccountSettingsData() override { return settings; }

private:
    std::optional<core::AccountID> id;
    std::shared_ptr<ServerSettingsData> settings;
    std::uint64_t version = 1;
};

}  // namespace kvr::settings
