#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menus/progress/challenge_achievements.h"
#include "support/menus/menus_test.h"

namespace kvr::menus {
namespace {

using namespace ::testing;
using namespace kvr::testing;

using Achievements = MenusTest;

TEST_F(Achievements, AnAchievementIsUnlockedThroughTheScenesProviderOnceItIsInitialized) {
    LaunchMenus();
    ChallengeAchievements::UnlockAchievement("without-provider");
    const auto social = Add<app::PlatformSocialProvider>();
    ChallengeAchievements::UnlockAchievement("too-early");
    social->Reinitialize();
    Step(2);
    for (int times = 0; times < 2; ++times) {
        ChallengeAchievements::UnlockAchievement("win");
        Step(2);
    }
    EXPECT_THAT(device->phone.achievements, ElementsAre(Pair("win", 100)));
}

TEST_F(Achievements, TheButtonShowsOnlyOnItsPlatformsWhileAUserIsSignedIn) {
    const struct {
        bool initialized;
        bool signedIn;
        std::vector<engine::RuntimePlatform> platforms;
        bool shown;
    } cases[] = {
        {false, true, {engine::RuntimePlatform::Linux}, false},
        {true, false, {engine::RuntimePlatform::Linux}, false},
        {true, true, {engine::RuntimePlatform::Android}, false},
        {true, true, {engine::RuntimePlatform::Android, engine::RuntimePlatform::Linux}, true},
    };
    LaunchMenus();
    for (const auto& each : cases) {
        const auto social = Add<app::PlatformSocialProvider>();
        social->UserLoggedIn = each.signedIn;
        if (each.initialized) social->Reinitialize();
        Step();
        const auto object = NewObject("Achievements");
        const auto shown = NewObject("Button");
        object->SetActive(false);
        const auto button = object->AddComponent<AchievementsButton>();
        button->platforms = each.platforms;
        button->enabledObject = shown;
        object->SetActive(true);
        Step(2);
        EXPECT_EQ(shown->ActiveSelf(), each.shown);
        button->Event_ViewAchievements();
        engine::Destroy(social->sceneObject());
        engine::Destroy(object);
        Step();
    }
    EXPECT_EQ(device->phone.achievementViewsShown, 4);
}

}  // namespace
}  // namespace kvr::menus
