#pragma once

#include "net/account/account_provider.h"
#include "settings/server/server_setting_storage.h"

namespace kvr::net {

/// Sends the account's whole settings, unless it has them already, and waits with no time limit for the server's next
/// change to them or for the sign-out. The account must be signed in as it starts.
class SaveAccountSettings final : public commands::Command {
public:
    SaveAccountSettings(engine::Ref<AccountProvider> accountProvider, settings::AccountSettingsMap newValue)
        : accountProvider(std::move(accountProvider)), newValue(std::move(newValue)) {}

    /// The server has been seen to hold exactly these settings.
    bool Success() const { return success; }

private:
    engine::Routine execute() override;

    engine::Ref<AccountProvider> accountProvider;
    settings::AccountSettingsMap newValue;
    bool success = false;
};

/// Sends the queued changes to the game server, one message for all that wait. Without a session they go on waiting.
class HeskServerSettingStorage : public settings::ServerSettingStorage {
public:
    static void Describe(engine::Type<HeskServerSettingStorage>& type);

protected:
    void start() override;

private:
    using Batch = std::vector<std::shared_ptr<settings::SaveRequest>>;

    engine::Routine processSaves();
    /// Null when nobody is signed in.
    std::shared_ptr<SaveAccountSettings> saveFor(const Batch& saves);

    engine::Ref<SessionProvider> sessionProvider;
};

/// The same storage, for scene data that names it in its former place. It warns as it starts.
/// The two share their simple name, so data names either in full.
class MovedHeskServerSettingStorage final : public HeskServerSettingStorage {
public:
    static void Describe(engine::Type<MovedHeskServerSettingStorage>& type);

private:
    void start() override;
};

}  // namespace kvr::net
