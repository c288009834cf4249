/*
 * Plays seeded matches on restarted engines and compares their logs, then rebuilds the entities
 * from the snapshot one match left and compares both trees as JSON.
 */
#include "net/json/json.h"
#include "net/records/serialized_game_state.h"
#include "support/rules/played_match.h"

namespace kvr::rules {
namespace {

using kvr::testing::PlayedMatch;
using kvr::testing::RulesTest;
using kvr::testing::WithNumberedIDs;

class ReplayTest : public RulesTest {
public:
    /// Each on an engine of its own, whose hand clock starts at the same moment.
    std::vector<std::string> play(int seed, std::shared_ptr<net::SerializedGameState>* snapshot = nullptr) {
        Restart();
        kvr::testing::RegisterRulesTypes();
        std::vector<std::string> log;
        PlayedMatch played(seed, log);
        played.Start();
        EXPECT_TRUE(StepUntil([&] { return played.Ended(); }, 300)) << seed;
        if (snapshot) *snapshot = played.snapshot;
        return WithNumberedIDs(log);
    }
};

TEST_F(ReplayTest, ASeedPlaysTheSameMatchAndAnotherSeedAnother) {
    std::shared_ptr<net::SerializedGameState> snapshot;
    const std::vector<std::string> first = play(11, &snapshot);
    // Two empty logs would be equal as well, so the comparison below needs a match in which
    // something happened.
    EXPECT_GT(first.size(), 15);
    EXPECT_EQ(play(11), first);
    EXPECT_NE(play(12), first);

    const auto rebuilt = kvr::testing::TestMatch::Create(11);
    // Create may bring entities and players of its own; they go first, so that the tree compared
    // comes from the snapshot alone.
    rebuilt->Entities.clear();
    rebuilt->players.clear();
    const EntityPtr playmat = rebuilt->CreateEntity(snapshot->Entities, rebuilt, nullptr);
    EXPECT_EQ(net::JSON::ToJSON(*playmat->Serialize()), net::JSON::ToJSON(*snapshot->Entities));
}

}  // namespace
}  // namespace kvr::rules
