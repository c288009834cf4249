#pragma once

#include <string>
#include <vector>

#include "app/accounts/platform_social_provider.h"
#include "engine/device/platform.h"
#include "engine/scene/component.h"
#include "menus/progress/offline_challenges.h"

namespace kvr::menus {

/// Unlocks the platform's achievements that challenges stand for.
namespace ChallengeAchievements {

/// Through the scene's `PlatformSocialProvider`; without one nothing happens.
void UnlockAchievement(const std::string& id);
/// Of the challenge's "GooglePlay-" tag; a challenge without one unlocks nothing.
void UnlockAchievement(const ChallengeDefinition& challenge);

}  // namespace ChallengeAchievements

/// Shows its object, a button for the platform's achievements view, on the listed platforms while a user is signed in
/// to the platform's service.
class AchievementsButton final : public engine::Component {
public:
    static void Describe(engine::Type<AchievementsButton>& type);

    void Event_ViewAchievements();

    void OnCreate() override;
    void OnFrame() override;

    std::vector<engine::RuntimePlatform> platforms;
    engine::Ref<engine::SceneObject> enabledObject;

private:
    void check();

    engine::Ref<app::PlatformSocialProvider> social;
    /// Set once the provider was found initialized; no check follows.
    bool socialFound = false;
};

}  // namespace kvr::menus
