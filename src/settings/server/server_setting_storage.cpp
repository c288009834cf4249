/*
 * Reads go through a cached handle to the signed-in account's data, which is renewed when the
 * account version changes. Changes take another path: Save only queues them under a mutex, without
 * touching the data that Get reads, until a subclass drains the queue.
 */
#include "settings/server/server_setting_storage.h"

#include <utility>

#include "core/services/finder.h"
#include "engine/base/exceptions.h"
#include "settings/server/server_settings_data.h"

namespace kvr::settings {

using namespace engine;

void ServerSettingStorage::Describe(Type<ServerSettingStorage>& type) {
    type.Base<Component>().Named("kvr.core.settings.serverSettings.ServerSettingStorage");
}

Ref<ServerSettingStorage> ServerSettingStorage::Find() {
    return core::Finder::TryFind<ServerSettingStorage>();
}

void ServerSettingStorage::OnStart() {
    accountProvider = core::Finder::FindOrThrow<ISignedInAccount>();
    // Runs after the provider look-up, so a scene without a provider throws before the subclass
    // begins its work.
    start();
}

ISignedInAccount& ServerSettingStorage::account() {
    // A setting may be read by a component that starts before this one.
    if (!accountProvider) accountProvider = core::Finder::FindOrThrow<ISignedInAccount>();
    return *accountProvider;
}

std::optional<int> ServerSettingStorage::Get(int key) {
    return assertSettings().TryGetValue(key);
}

AccountSettingsMap ServerSettingStorage::GetAll() {
    return assertSettings().GetAll();
}

std::optional<core::AccountID> ServerSettingStorage::GetAccountID() {
    return account().SignedInAccountID();
}

ServerSettingsData& ServerSettingStorage::assertSettings() {
    updateStorage();
    if (!storage) throw InvalidOperationException("AccountSettings not available.");
    return *storage;
}

void ServerSettingStorage::updateStorage() {
    const std::uint64_t version = account().AccountVersion();
    // Compares and records in one step: when the version goes from 3 to 4, one call passes and
    // later calls at 4 return here.
    if (version == std::exchange(cachedProvider, version)) return;
    // Should the look-up throw, the last account's settings must not stay.
    storage = nullptr;
    // With nobody signed in, the handle stays null and assertSettings throws.
    if (GetAccountID()) storage = account().AccountSettingsData();
}

void ServerSettingStorage::Save(std::shared_ptr<SaveRequest> request) {
    // Checked before queueing, so drainQueue never hands out a null request.
    if (!request) throw ArgumentNullException("request");
    const std::scoped_lock lock(queueMutex);
    pendingSaves.push_back(std::move(request));
}

int ServerSettingStorage::PendingSaves() const {
    const std::scoped_lock lock(queueMutex);
    return static_cast<int>(pendingSaves.size());
}

std::vector<std::shared_ptr<SaveRequest>> ServerSettingStorage::drainQueue() {
    const std::scoped_lock lock(queueMutex);
    // Leaves an empty queue behind under the lock, so each request is handed out once.
    return std::exchange(pendingSaves, {});
}

}  // namespace kvr::settings
