/*
 * Settles the installation's identity on first use and then answers from memory. The order is
 * memory, then the preferences, then a new identity, which is stored at once so that later runs
 * find it.
 */
#include "core/platform/device_identity.h"

#include "core/ids/guid.h"
#include "core/platform/kvr_application.h"
#include "core/platform/player_prefs.h"
#include "core/types/core_utils.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/system_info.h"

namespace kvr::core {
namespace {

constexpr const char* preferenceKey = "DeviceID";

std::string newIdentity() {
    using enum engine::RuntimePlatform;
    const auto platform = KVRApplication::platform();
    // Whatever is neither Android nor Switch counts as desktop-like, except under Wine, where a
    // random GUID is used too.
    const bool desktopLike = platform != Android && platform != Switch && !CoreUtils::RunningInWine();
    return desktopLike ? engine::SystemInfo::Current().deviceIdentifier : Guid::NewGuid().ToString();
}

struct DeviceIdentity {
    std::string text;
};

}  // namespace

const std::string& DeviceUniqueIdentifier::ID() {
    std::string& id = engine::Global<DeviceIdentity>::Get().text;
    if (id.empty()) id = KVRPlayerPrefs::GetString(preferenceKey);
    // A stored empty text counts as no identity and is replaced.
    if (id.empty()) {
        id = newIdentity();
        KVRPlayerPrefs::SetString(preferenceKey, id);
        // The identity serves this run from memory either way; unsaved, it waits for the next save of the preferences.
        engine::Log::Guard([] { KVRPlayerPrefs::Save(); });
    }
    return id;
}

}  // namespace kvr::core
