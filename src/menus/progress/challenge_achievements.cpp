/*
 * Forwards achievement unlocks to the platform's social provider and controls the visibility of
 * the button that opens the achievements view. Unlocking tolerates a missing provider, while
 * opening the view throws without one.
 */
#include "menus/progress/challenge_achievements.h"

#include <algorithm>

#include "core/services/finder.h"
#include "engine/device/application.h"

namespace kvr::menus {

namespace ChallengeAchievements {

void UnlockAchievement(const std::string& id) {
    if (const auto social = core::Finder::TryFind<app::PlatformSocialProvider>()) social->UnlockAchievement(id);
}

void UnlockAchievement(const ChallengeDefinition& challenge) {
    const std::string id = challenge.GetGooglePlayID();
    // The empty id stands for a challenge without an achievement and stops here, before the
    // provider is looked up.
    if (!id.empty()) UnlockAchievement(id);
}

}  // namespace ChallengeAchievements

void AchievementsButton::Describe(engine::Type<AchievementsButton>& type) {
    type.Base<Component>()
        .Named("kvr.core.platform.AchievementsButton")
        .Field("platforms", &AchievementsButton::platforms)
        .Field("enabledObject", &AchievementsButton::enabledObject)
        .Operation("Event_ViewAchievements", &AchievementsButton::Event_ViewAchievements);
}

void AchievementsButton::OnCreate() {
    social = core::Finder::TryFind<app::PlatformSocialProvider>();
    check();
}

void AchievementsButton::OnFrame() {
    // The provider may finish initializing some frames after OnCreate, so the check repeats until
    // it has.
    if (!socialFound) check();
}

void AchievementsButton::check() {
    bool wanted = false;
    if (social && social->Initialized) {
        wanted =
            std::ranges::find(platforms, engine::Application::Platform()) != platforms.end() && social->UserLoggedIn;
        socialFound = true;
    }
    // Until the provider is initialized, wanted stays false and the object is kept hidden.
    // SetActive is called only on a change, since this can run every frame.
    if (enabledObject && enabledObject->ActiveSelf() != wanted) enabledObject->SetActive(wanted);
}

void AchievementsButton::Event_ViewAchievements() {
    core::Finder::FindOrThrow<app::PlatformSocialProvider>()->ShowAchievementUI();
}

}  // namespace kvr::menus
