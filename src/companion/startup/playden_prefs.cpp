#include "companion/startup/playden_prefs.h"

#include "app/preferences/prefs.h"
#include "engine/base/exceptions.h"

namespace kvr::companion {

PlaydenPrefs& PlaydenPrefs::Get() {
    app::Prefs::Get();  // opens the configuration file
    return engine::Global<PlaydenPrefs>::Get();
}

void PlaydenPrefs::Init() {
    PlaydenPrefs& prefs = Get();
    // Made before the old one goes, so that a second call meets the key taken.
    prefs.switchboardURL =
        std::make_unique<TextConfig>("SwitchboardURL", "https://content.playden.invalid/switchboard/");
}

const settings::StringConfigDefinition& PlaydenPrefs::SwitchboardURL() const {
    if (!switchboardURL) throw engine::InvalidOperationException("SwitchboardURL is made by PlaydenPrefs::Init.");
    return *switchboardURL;
}

}  // namespace kvr::companion
