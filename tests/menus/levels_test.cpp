/*
 * Checks how a player's level is worked out from completed challenges, and how the match library
 * reads that level and reports a match's start. Each test launches the menus, then adds a
 * LevelUtil, a challenge tracker or both to the running scene. Completing challenges on the
 * tracker changes what LevelUtil answers, and MenuNavigation::Progression() is asked for the same
 * level from the match side.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "match/model/match_model.h"
#include "match/navigation/menu_navigation.h"
#include "menus/progress/level_util.h"
#include "support/menus/menus_test.h"
#include "support/menus/test_challenges.h"

namespace kvr::menus {
namespace {

using namespace ::testing;
using namespace kvr::testing;

class Levels : public MenusTest {
protected:
    void SetUp() override { LaunchMenus(); }

    /// Levels reached at 0, 1 and 3 completed challenges.
    engine::Ref<LevelUtil> LevelsOf(std::vector<std::int32_t> required) {
        const auto levels = Add<LevelUtil>();
        for (std::size_t i = 0; i < required.size(); ++i) {
            // Levels are numbered from 1 while indices start at 0, so {0, 1, 3} makes levels 1, 2
            // and 3 at indices 0, 1 and 2.
            levels->Levels.push_back({.Level = static_cast<std::int32_t>(i + 1), .ChallengesRequired = required[i]});
        }
        return levels;
    }
    /// Shows the completion of the first `count` challenges.
    void Complete(const engine::Ref<TestChallenges>& tracker, int count) {
        // Challenge ids start at 1. Nothing is undone here, so successive calls on one tracker
        // need counts that don't fall.
        for (int id = 1; id <= count; ++id) {
            const auto definition = tracker->Find(id);
            definition->Load(definition->Required, definition->Required, 0);
        }
    }
};

TEST_F(Levels, TheLevelFollowsTheChallengesWhoseCompletionWasShown) {
    const auto levels = LevelsOf({0, 1, 3});
    // Before there is a tracker, nothing is completed.
    EXPECT_EQ(levels->GetCurrentLevelIndex(), 0);
    const auto tracker = Add<TestChallenges>();
    const struct {
        int completed;
        int index;
        std::int32_t forLevel;
        // Progress counts from the current level's own threshold: with 2 completed, index 1 was
        // reached at 1, giving 2 - 1 = 1 done and 3 - 1 = 2 required. The last level has no next
        // threshold, so it requires 0, while its progress still grows, to 4 - 3 = 1.
        std::int32_t required;
    } cases[] = {{0, 0, 0, 1}, {2, 1, 1, 2}, {3, 2, 0, 0}, {4, 2, 1, 0}};
    for (const auto& each : cases) {
        Complete(tracker, each.completed);
        EXPECT_EQ(levels->GetCurrentLevelIndex(), each.index) << each.completed;
        EXPECT_EQ(levels->GetChallengesCompletedForLevel(), each.forLevel) << each.completed;
        EXPECT_EQ(levels->GetChallengesRequiredAtCurrentLevel(), each.required) << each.completed;
        EXPECT_EQ(match::MenuNavigation::Progression().CurrentLevel(), each.index + 1);
    }
}

TEST_F(Levels, WithoutALevelReachedEveryAnswerIsNone) {
    const auto empty = LevelsOf({});
    EXPECT_EQ(empty->GetCurrentLevelIndex(), -1);
    EXPECT_EQ(empty->GetChallengesCompletedForLevel(), -1);
    EXPECT_EQ(empty->GetChallengesRequiredAtCurrentLevel(), -1);
    // Removed before the next LevelUtil is added, since Progression() is not told which one to
    // ask.
    engine::Destroy(empty->sceneObject());
    Step();

    const auto tracker = Add<TestChallenges>();
    const auto unreached = LevelsOf({1, 3});
    EXPECT_FALSE(unreached->GetCurrentLevel());
    EXPECT_EQ(unreached->GetChallengesCompletedForLevel(), -1);
    EXPECT_EQ(unreached->GetChallengesRequiredAtCurrentLevel(), -1);
    EXPECT_EQ(match::MenuNavigation::Progression().CurrentLevel(), std::nullopt);
    // The count is exact, so another query above that logs this message would change it.
    EXPECT_EQ(Logged::Take("PlayerLevel is in an unexpected state"), 4);
    engine::Destroy(unreached->sceneObject());
    Step();

    // The walk ends at the first level that needs more, even where a later one needs less.
    Complete(tracker, 1);
    const auto unordered = LevelsOf({0, 3, 1});
    // One completed challenge meets 0 but not 3, so the index stays 0; taking the last threshold
    // met would give 2.
    EXPECT_EQ(unordered->GetCurrentLevelIndex(), 0);
}

TEST_F(Levels, TheStartOfAMatchReachesTheTrackerThroughTheMatchLibrary) {
    const auto tracker = Add<TestChallenges>();
    const auto model = Add<match::MatchModel>();
    const core::GameID game("00000000-0000-0000-0000-000000000007");
    model->GameID = game;
    // Starts above zero so that the reset by MatchStarted can be seen.
    tracker->Find(1)->TurnProgress = 2;
    // The call takes no game, so the model must hold the ID beforehand.
    match::MenuNavigation::Progression().MatchStarted();
    EXPECT_EQ(tracker->CurrentMatch(), game);
    EXPECT_EQ(tracker->Find(1)->TurnProgress, 0);
    EXPECT_TRUE(tracker->MatchTable(game));
}

}  // namespace
}  // namespace kvr::menus
