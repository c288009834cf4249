/*
 * Holds the one current device and forwards the static lookups of `SystemInfo`, `MemoryUsage` and
 * `PhoneServices` to it, so `Install` has to come before them.
 */
#include "engine/device/device.h"

#include "engine/assets/reuse.h"
#include "engine/base/exceptions.h"
#include "engine/base/global.h"
#include "engine/device/phone_services.h"
#include "engine/device/screen.h"

namespace kvr::engine {
namespace {

struct Installed {
    std::shared_ptr<Device> device;
};

}  // namespace

void Device::Install(std::shared_ptr<Device> device) {
    Global<Installed>::Get().device = std::move(device);
    // The rule is passed as a function, not as an answer: each call of it measures the display of
    // the device that is current by then.
    SetCompactLayoutRule(Screen::IsPhoneSized);
}

Device& Device::Current() {
    const Installed* installed = Global<Installed>::TryGet();
    if (!installed || !installed->device) throw InvalidOperationException("No device is installed.");
    return *installed->device;
}

const SystemInfo& SystemInfo::Current() {
    return Device::Current().System();
}
MemoryUsage MemoryUsage::Now() {
    return Device::Current().Memory();
}
PhoneServices& PhoneServices::Current() {
    return Device::Current().GetPhoneServices();
}

}  // namespace kvr::engine
