/*
 * Builds the table of preferences on first use, opens the configuration in the middle of that
 * construction, and keeps numbers per account beside it. The two account functions work straight
 * on the device preferences and do not build the table.
 */
#include "app/preferences/prefs.h"

#include "app/preferences/multi_config.h"
#include "core/platform/player_prefs.h"
#include "settings/preferences/simple_settings.h"

namespace kvr::app {

namespace PlayerPrefs = core::KVRPlayerPrefs;

namespace {

// With "42" as the last account, "Wins" gives the slot "Wins:42"; with an empty account it gives
// "Wins:".
std::string lastAccountSlot(const std::string& prefName) {
    return prefName + ":" + PlayerPrefs::GetString(Prefs::LastAccountKey);
}

}  // namespace

Prefs::Prefs() = default;

Prefs::OpenConfiguration::OpenConfiguration() {
    settings::SimpleSettings::SetAccountPrefFormatter(std::make_shared<settings::AccountPrefFormatter>());
    settings::ConfigDefinition::InitializeDefaultConfig(MultiConfig::GetDirectory(), MultiConfig::FileName);
}

Prefs& Prefs::Get() {
    return engine::Global<Prefs>::Get();
}

int Prefs::GetLastAccountInt(const std::string& prefName, int defaultValue) {
    const std::string slot = lastAccountSlot(prefName);
    const std::string noAccountSlot = prefName + ":";
    // An account without a slot takes over the number under "Wins:". Resetting that one to the
    // default keeps the next account from inheriting it too.
    if (slot != noAccountSlot && !PlayerPrefs::HasKey(slot)) {
        PlayerPrefs::SetInt(slot, PlayerPrefs::GetInt(noAccountSlot, defaultValue));
        PlayerPrefs::SetInt(noAccountSlot, defaultValue);
    }
    return PlayerPrefs::GetInt(slot, defaultValue);
}

void Prefs::SetLastAccountInt(const std::string& prefName, int value) {
    PlayerPrefs::SetInt(lastAccountSlot(prefName), value);
    PlayerPrefs::Save();
}

}  // namespace kvr::app
