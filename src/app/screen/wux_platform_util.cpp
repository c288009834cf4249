/*
 * Judges the form factor from the screen's diagonal at the first call and keeps the answer in
 * `currentPlatform`, which is also the index into the names.
 */
#include "app/screen/wux_platform_util.h"

namespace kvr::app {

namespace {

constexpr float largestPhoneInches = 6.5F;

}  // namespace

void WuxPlatformUtil::Describe(engine::Type<WuxPlatformUtil>& type) {
    type.Base<IPlatformUtil>().Mark(ui::PlatformUtilAttribute{});
}

std::uint32_t WuxPlatformUtil::CurrentPlatform() {
    if (currentPlatform == UNINITIALIZED) {
        // Exactly 6.5 inches is still a phone.
        currentPlatform = ui::PlatformUtil::GetDiagonalScreenSize() > largestPhoneInches ? TABLET : PHONE;
    }
    return currentPlatform;
}

}  // namespace kvr::app
