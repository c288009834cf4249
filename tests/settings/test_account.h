#pragma once

#include "engine/base/exceptions.h"
#include "engine/scene/component.h"
#include "settings/base/signed_in_account.h"

namespace kvr::settings {

/// An account provider that a test signs in by hand.
class TestAccount final : public engine::Component, public ISignedInAccount {
public:
    void SignIn(core::AccountID newID, std::shared_ptr<ServerSettingsData> newSettings = nullptr) {
        id = newID;
        settings = std::move(newSettings);
        lookUpFails = false;
        ++version;
    }

    /// Signs in an account whose settings cannot be looked up.
    void SignInWithoutSettings(core::AccountID newID) {
        SignIn(newID);
        lookUpFails = true;
    }

    std::optional<core::AccountID> SignedInAccountID() override { return id; }
    std::uint64_t AccountVersion() override { return version; }
    std::shared_ptr<ServerSettingsData> AccountSettingsData() override {
        if (lookUpFails) throw engine::InvalidOperationException("No ServerSettingsData in this account.");
        return settings;
    }

private:
    std::optional<core::AccountID> id;
    std::shared_ptr<ServerSettingsData> settings;
    std::uint64_t version = 1;
    bool lookUpFails = false;
};

}  // namespace kvr::settings
