#pragma once

#include <string>
#include <utility>

#include "engine/base/global.h"

namespace kvr::app {

/// The product's scenes. The start-up gives all but the splash screen the ending of the device's class.
struct PlaydenScenes {
    static constexpr const char* PhoneExtension = "_Phone";
    static constexpr const char* DesktopExtension = "_Desktop";

    static PlaydenScenes& Get() { return engine::Global<PlaydenScenes>::Get(); }
    static std::string WithPhoneExtension(const std::string& scene) { return scene + PhoneExtension; }
    static std::string WithDesktopExtension(const std::string& scene) { return scene + DesktopExtension; }

    /// Gives the scenes the ending of the device's class, once, whichever start-up or menu asks first.
    void NameForDevice();

    std::string Splash = "Splash";
    std::string Landing = "Landing";
    std::string Lobby = "Lobby";
    std::string Companions = "Companions";

private:
    bool namedForDevice = false;
};

namespace PlaydenUtility {

/// The phone layouts serve every device.
constexpr bool IsPhone() {
    return true;
}

}  // namespace PlaydenUtility

inline void PlaydenScenes::NameForDevice() {
    if (std::exchange(namedForDevice, true)) return;
    for (std::string* name : {&Landing, &Lobby, &Companions}) {
        *name = PlaydenUtility::IsPhone() ? WithPhoneExtension(*name) : WithDesktopExtension(*name);
    }
}

}  // namespace kvr::app
