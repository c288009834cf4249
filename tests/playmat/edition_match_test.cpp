#include "support/playmat/edition/edition_seeded_match.h"

namespace kvr::testing {
namespace {

class EditionMatch : public EditionPlaymatTest, public ::testing::WithParamInterface<int> {
public:
    EditionMatch() : EditionPlaymatTest(GetParam()) {}
};

TEST_P(EditionMatch, ASeededPlayerOnTheBoardEndsEqualWithTheServerAfterEveryElementAndAtTheResults) {
    const int seed = GetParam();
    const EditionMatchPlan plan = PlanOf(seed);
    const EditionMatchRun run = PlaySeededMatch(*this, seed, plan);
    EXPECT_THAT(run.failures, ::testing::IsEmpty()) << "seed " << seed;
    EXPECT_TRUE(run.ended) << "seed " << seed << " never went on from the results";
    EXPECT_GT(run.checked, 0) << "seed " << seed;
    EXPECT_EQ(run.retries, 0) << "seed " << seed << ": every tap and drag of the player reached the board";
    // Only the drag that meets the cut is never let go beside the pile.
    if (run.drags > (plan.cutAtAnswer ? 1 : 0)) EXPECT_GT(run.misses, 0) << "seed " << seed;
    if (plan.reload) EXPECT_GE(run.reloads, 1) << "seed " << seed << " stayed down and reloaded";
    if (plan.foreignFrames) {
        EXPECT_EQ(Logged::Take("The body is not JSON"), 1) << "seed " << seed;
        EXPECT_EQ(Logged::Take("is not in the mirror"), 1) << "seed " << seed;
    }
    // A write that meets a cut link says so; how often depends on when the cut comes.
    if (plan.cutAtAnswer) Logged::Take("Broken pipe");
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditionMatch, ::testing::Range(1, 201));

}  // namespace
}  // namespace kvr::testing
