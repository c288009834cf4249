/*
 * Checks that achievements reach the phone only through an initialized social provider in the
 * scene, and that the achievements button shows itself by platform and sign-in. The phone of the
 * test device records what was unlocked and how often the achievement view was opened, so the
 * tests read results there. Work is spread over frames, which is why calls are followed by steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/services/finder.h"
#include "menus/progress/challenge_achievements.h"
#include "support/menus/menus_test.h"
#include "support/menus/test_challenges.h"

namespace kvr::menus {
namespace {

using namespace ::testing;
using namespace kvr::testing;

using Achievements = MenusTest;

TEST_F(Achievements, AnAchievementIsUnlockedThroughTheScenesProviderOnceItIsInitialized) {
    LaunchMenus();
    // Neither this name nor `too-early` turns up in the final list: a call without a ready
    // provider is dropped, not queued, and does not throw.
    ChallengeAchievements::UnlockAchievement("without-provider");
    const auto social = Add<app::PlatformSocialProvider>();
    ChallengeAchievements::UnlockAchievement("too-early");
    social->Reinitialize();
    Step(2);
    // Unlocking `win` twice still leaves a single entry at 100.
    for (int times = 0; times < 2; ++times) {
        ChallengeAchievements::UnlockAchievement("win");
        Step(2);
    }
    // A challenge stands for the achievement of its "GooglePlay-" tag, and without one for none.
    CountingChallenge untagged(1, 1, CountingChallenge::Counts::Cards);
    CountingChallenge tagged(2, 1, CountingChallenge::Counts::Cards);
    tagged.TaggedAs(OfflineChallenges::AndroidAchievement("calm"));
    for (const CountingChallenge* challenge : {&untagged, &tagged})
        ChallengeAchievements::UnlockAchievement(*challenge);
    Step(2);
    EXPECT_THAT(device->phone.achievements, ElementsAre(Pair("win", 100), Pair("calm", 100)));
}

TEST_F(Achievements, TheButtonShowsOnlyOnItsPlatformsWhileAUserIsSignedIn) {
    // The tests run as Linux, so a list with Android alone hides the button, while one that also
    // holds Linux shows it.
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
        // Kept inactive while its fields are filled in, so the button first runs with its
        // platforms and object set.
        object->SetActive(false);
        const auto button = object->AddComponent<AchievementsButton>();
        button->platforms = each.platforms;
        button->enabledObject = shown;
        object->SetActive(true);
        Step(2);
        EXPECT_EQ(shown->ActiveSelf(), each.shown);
        // Once it has found the provider initialized, the button looks no more.
        social->UserLoggedIn = !each.signedIn;
        Step(2);
        EXPECT_EQ(shown->ActiveSelf(), each.shown);
        button->Event_ViewAchievements();
        // The provider has to go before the next case adds its own, or the button could find the
        // old one.
        engine::Destroy(social->sceneObject());
        engine::Destroy(object);
        Step();
    }
    // One view for each of the four cases: the event opens it even where the button is hidden.
    EXPECT_EQ(device->phone.achievementViewsShown, 4);
}

TEST_F(Achievements, TheShippedMenusHoldTheProviderThatStartUpInitializesUnlessSwitchedOff) {
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "switched off" : "on");
        // The device outlives the restart between the rounds, so its record is emptied for each.
        device->phone.achievements.clear();
        LaunchShippedMenus(disabled ? "DisablePlatformSocial = True" : "");
        const auto social = core::Finder::TryFind<app::PlatformSocialProvider>();
        ASSERT_TRUE(social);
        EXPECT_EQ(social->Initialized, !disabled);
        ChallengeAchievements::UnlockAchievement("win");
        Step(2);
        EXPECT_EQ(device->phone.achievements.size(), disabled ? 0U : 1U);
        Restart();
    }
}

}  // namespace
}  // namespace kvr::menus
