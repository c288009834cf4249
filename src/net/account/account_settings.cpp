/*
 * Saves account settings through the game session. The storage runs one endless routine that waits
 * for a session and queued saves, merges them into a single map, and drives one
 * `SaveAccountSettings` to its end before taking the next batch. The command judges success by
 * reading the account's own settings data, which has to change after the message is sent.
 */
#include "net/account/account_settings.h"

#include "core/text/format.h"
#include "engine/base/log.h"
#include "settings/server/server_settings_data.h"

namespace kvr::net {

using namespace engine;

namespace {

/// A save that throws has failed, as has a batch whose settings cannot be read; the loop must outlast both.
bool step(SaveAccountSettings& save) {
    // Stays false when `MoveNext` throws, so the caller's loop ends just as it does for a finished
    // save.
    bool running = false;
    Log::Guard([&] { running = save.MoveNext(); });
    return running;
}

}  // namespace

Routine SaveAccountSettings::execute() {
    const auto stored = accountProvider->AccountSettingsData();
    success = stored->GetAll() == newValue;
    // Nothing is sent when the settings already match, as there might then be no change to end the
    // wait below.
    if (success) co_return;

    // Read before the message is written, so that no change made from then on can be missed.
    const std::uint64_t before = stored->Version();
    const auto message = std::make_shared<SetAccountSettings>();
    message->Settings = newValue;
    SessionProvider::Find()->Write(message);

    // An account that a new login has replaced would never hear of the answer.
    const auto signedIn = [&] {
        // `Initialized` must come first, because `AccountSettingsData` throws once the provider is
        // cleared.
        return accountProvider->Initialized() && accountProvider->AccountSettingsData() == stored;
    };
    while (signedIn() && stored->Version() == before) co_yield NextFrame;
    // The first change ends the wait, whatever it holds. If the version goes from 7 to 8 with
    // other contents, the save has failed; the sign-in is tested again because its loss ends the
    // wait too.
    success = signedIn() && stored->GetAll() == newValue;
}

void HeskServerSettingStorage::Describe(Type<HeskServerSettingStorage>& type) {
    type.Base<ServerSettingStorage>().Named("kvr.core.settings.serverSettings.storage.HeskServerSettingStorage");
}

void HeskServerSettingStorage::start() {
    // Must precede the routine, which uses the session provider at its first step.
    sessionProvider = SessionProvider::Find();
    StartRoutine(processSaves());
}

Routine HeskServerSettingStorage::processSaves() {
    while (true) {
        while (!sessionProvider->Initialized()) co_yield NextFrame;
        while (sessionProvider->Initialized() && PendingSaves() == 0) co_yield NextFrame;

        // Also reached when the session ends with nothing queued; the batch is then empty and the
        // loop simply starts over.
        const Batch saves = drainQueue();
        bool success = false;
        if (sessionProvider->Initialized()) {
            std::shared_ptr<SaveAccountSettings> save;
            Log::Guard([&] { save = saveFor(saves); });
            while (save && step(*save)) co_yield save->Current();
            success = save && save->Success();
            if (!success) Log::Error("Could not save AccountSettings.");
        } else if (!saves.empty()) {
            Log::Warning(core::Format("Dropping {0} unsaved changes to AccountSettings", saves.size()));
        }
        // All requests of the batch share one result, whichever branch was taken. Saves queued
        // while this batch was under way are not in it and wait for the next round.
        for (const auto& request : saves) request->Complete(success);
    }
}

std::shared_ptr<SaveAccountSettings> HeskServerSettingStorage::saveFor(const Batch& saves) {
    if (!GetAccountID()) return nullptr;
    settings::AccountSettingsMap map = GetAll();
    // Each request changes the map left by the one before, so three queued saves make one message.
    for (const auto& request : saves) request->ApplyTo(map);
    return std::make_shared<SaveAccountSettings>(AccountProvider::Find(), std::move(map));
}

void MovedHeskServerSettingStorage::Describe(Type<MovedHeskServerSettingStorage>& type) {
    type.Base<HeskServerSettingStorage>().Named("kvr.core.settings.serverSettings.HeskServerSettingStorage");
}

void MovedHeskServerSettingStorage::start() {
    // The override replaces the base's `start`, so without this call no save would be processed.
    HeskServerSettingStorage::start();
    Log::Warning("This class was moved from skorva-core to core. Please switch to using the new core version.");
}

}  // namespace kvr::net
