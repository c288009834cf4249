/*
 * Passes achievement progress to the phone's services and remembers which achievements were
 * confirmed complete, so that those are not sent again.
 */
#include "app/accounts/platform_social_provider.h"

#include "engine/device/phone_services.h"

namespace kvr::app {

using namespace engine;

Routine PlatformSocialProvider::Initialize() {
    Initialized = true;
    co_return;
}

void PlatformSocialProvider::Reinitialize() {
    Initialized = false;
    StartRoutine(Initialize());
}

void PlatformSocialProvider::ReportProgress(const std::string& id, double progress) {
    if (!Initialized || IsCompleted(id)) return;
    // The reply may come when the component is gone, hence the test of `self`. A success at 99
    // percent is not remembered, so later progress still goes out.
    PhoneServices::Current().ReportAchievement(id, progress, [self = Ref(this), id, progress](bool success) {
        if (self && success && progress >= COMPLETED_PROGRESS) self->completedAchievements.insert(id);
    });
}

void PlatformSocialProvider::ShowAchievementUI() {
    PhoneServices::Current().ShowAchievements();
}

}  // namespace kvr::app
