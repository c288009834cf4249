#include "companion/startup/playden_prefs.h"

#include "app/preferences/prefs.h"

namespace kvr::companion {

PlaydenPrefs& PlaydenPrefs::Get() {
    app::Prefs::Get();  // opens the configuration file
    return engine::Global<PlaydenPrefs>::Get();
}

}  // namespace kvr::companion
