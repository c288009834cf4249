/*
 * Feeds hand-written server messages through a session into an achievements source and checks what
 * the scene's statuses make of them. The source is set before the session connects, and a step is
 * run before the list is requested. One test follows a single status from the list through
 * progress and completion to the end of the session, the other starts the statuses without the
 * catalogue.
 */
#include "net/achievements/hesk_achievements_source.h"
#include "support/logged.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace kvr::testing;

struct Factory : IAchievementFactory {
    AchievementPtr Create(const SerializableAchievement& achievement) override {
        return std::make_shared<AchievementComponent>(achievement);
    }
};

using AchievementsTest = SessionTest;

TEST_F(AchievementsTest, ProgressMovesOnlyItsOwnStatusAndEndsWithTheSession) {
    const auto statuses = Add<AchievementStatuses>();
    Add<Achievements>()->SetSource(
        std::make_shared<HeskAchievementsSource>(statuses, provider, std::make_shared<Factory>()));
    Connect();
    Step();
    statuses->Request();
    EXPECT_THAT(Sent(), ::testing::ElementsAre(Envelope("GetAchievements")));
    const std::string list = R"({"achievements":[{"achievement":{"achievementID":#1,"name":"first.win"},
                                                  "activations":1,"activationsNeeded":5}]})";
    Receive("ListAchievements", list);
    const auto status = statuses->All().at(core::AchievementID(GuidText(1)));
    EXPECT_EQ(status->Achievement()->Name()->ID(), "first.win");

    // Both versions are taken after the first list, so what follows is measured against a filled
    // collection.
    const std::pair versions{statuses->Version(), status->Version()};
    Receive("AchievementProgress", R"({"achievement":{"achievementID":#1},"activations":3})");
    for (int i = 0; i < 2; ++i) Receive("AchievementCompleted", R"({"achievement":{"achievementID":#1}})");
    // This list still says 1 activation, yet it must not undo the completion or the previous count
    // of 3.
    Receive("ListAchievements", list);
    EXPECT_EQ(Logged::Take("already initialized."), 1);
    EXPECT_TRUE(status->IsCompleted());
    EXPECT_EQ(status->Previous(), 3);
    EXPECT_EQ(statuses->Version(), versions.first);
    EXPECT_GT(status->Version(), versions.second);

    Disconnect();
    // After the session the statuses throw, while the catalogue component still answers with an
    // empty list.
    EXPECT_THROW(statuses->All(), engine::InvalidOperationException);
    EXPECT_TRUE(Achievements::Find()->All().empty());
}

TEST_F(AchievementsTest, StatusesFailToStartInASceneWithoutTheCatalogue) {
    const auto statuses = Add<AchievementStatuses>();
    Step();
    EXPECT_EQ(Logged::Take("Could not find"), 1);
    EXPECT_THROW(statuses->Request(), engine::MissingReference);
}

}  // namespace
}  // namespace kvr::net
