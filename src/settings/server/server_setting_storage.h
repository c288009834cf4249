#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "data/providers/data_provider.h"
#include "settings/base/signed_in_account.h"
#include "settings/server/save_request.h"

namespace kvr::settings {

/// Where server settings read the signed-in account's values and queue their changes. A subclass sends the queue.
class ServerSettingStorage : public data::DataProvider {
public:
    static void Describe(engine::Type<ServerSettingStorage>& type);

    /// Absent when the scene has none.
    static engine::Ref<ServerSettingStorage> Find();

    /// Both throw `InvalidOperationException` while nobody is signed in.
    std::optional<int> Get(int key);
    AccountSettingsMap GetAll();
    std::optional<core::AccountID> GetAccountID();

    /// The queue may be used from any thread.
    void Save(std::shared_ptr<SaveRequest> request);
    void Save(int key, int value) { Save(std::make_shared<SaveOne>(key, value)); }
    int PendingSaves() const;

    /// Throws when the scene has no account provider.
    void OnStart() final;

protected:
    virtual void start() = 0;

    /// Takes every queued request, oldest first.
    std::vector<std::shared_ptr<SaveRequest>> drainQueue();
    ISignedInAccount& account();

private:
    ServerSettingsData& assertSettings();
    void updateStorage();

    engine::Ref<ISignedInAccount> accountProvider;
    std::shared_ptr<ServerSettingsData> storage;
    std::uint64_t cachedProvider = 0;
    mutable std::mutex queueMutex;
    std::vector<std::shared_ptr<SaveRequest>> pendingSaves;
};

}  // namespace kvr::settings
