#include "support/playmat/edition/edition_seeded_match.h"

namespace kvr::testing {
namespace {

class EditionMatchUnderThreads : public EditionPlaymatTest, public ::testing::WithParamInterface<int> {
public:
    EditionMatchUnderThreads() : EditionPlaymatTest(GetParam()) {}
};

// The server's connection threads, the client's socket threads and the main thread meet in every match; these seeds
// each cut the link once.
TEST_P(EditionMatchUnderThreads, ASeededMatchWithACutEndsEqualWithTheServer) {
    const int seed = GetParam();
    const EditionMatchPlan plan = PlanOf(seed);
    ASSERT_TRUE(plan.cutAtAnswer) << "seed " << seed << " has no cut";
    const EditionMatchRun run = PlaySeededMatch(*this, seed, plan);
    EXPECT_THAT(run.failures, ::testing::IsEmpty()) << "seed " << seed;
    EXPECT_TRUE(run.ended) << "seed " << seed;
    Logged::Take("Broken pipe");
}

INSTANTIATE_TEST_SUITE_P(CutSeeds, EditionMatchUnderThreads, ::testing::Values(2, 9, 16, 22, 29, 36, 42, 49, 56, 62));

}  // namespace
}  // namespace kvr::testing
