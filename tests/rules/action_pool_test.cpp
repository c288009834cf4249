/*
 * Checks a block pool through its static counters: blocks of a size are carved from slabs, a
 * thread lists the blocks that it freed, and a shared depot takes them back. The pool's state
 * outlives a test, so slab counts are compared with a value read beforehand in the same test. Two
 * tests work on a thread of their own, because its end hands back the blocks that it still lists.
 */
#include "rules/memory/action_pool.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "rules/base/chained_action.h"
#include "support/rules/rules_test.h"

namespace kvr::rules {
namespace {

using kvr::testing::RulesTest;

// The largest size, which no action of the tests has, so that the counts are the test's own.
constexpr std::size_t Bytes = ActionPool::LargestBlock;
/// At least as many blocks as fill a slab.
constexpr std::size_t PerSlab = ActionPool::SlabBytes / Bytes;

// Sizes are rounded up to a class: the block freed at Bytes serves the request for Bytes - 7,
// while Bytes - 8 falls in the class below and gets another block.
TEST(ActionPool, AFreedBlockIsTheNextOneMadeOfItsSizeAndOfNoOther) {
    void* first = ActionPool::Allocate(Bytes);
    ActionPool::Deallocate(first, Bytes);
    void* smaller = ActionPool::Allocate(Bytes - 8);
    EXPECT_NE(smaller, first);
    void* again = ActionPool::Allocate(Bytes - 7);
    EXPECT_EQ(again, first);
    ActionPool::Deallocate(again, Bytes);
    ActionPool::Deallocate(smaller, Bytes - 8);
}

TEST(ActionPool, SlabsWhoseBlocksAreAllBackAreKeptUpToTheBoundAndTheRestGoBack) {
    ActionPool::Release();
    const std::size_t before = ActionPool::SlabsInUse(Bytes);
    // Three slabs more than the pool keeps, so that some have to go back once their blocks are
    // freed.
    const std::size_t slabs = ActionPool::KeptSlabs + 3;
    std::size_t inUse = 0;
    // On a thread of its own, whose end gives back what it still lists.
    std::thread([&] {
        std::vector<void*> blocks;
        for (std::size_t index = 0; index < slabs * PerSlab; ++index) blocks.push_back(ActionPool::Allocate(Bytes));
        inUse = ActionPool::SlabsInUse(Bytes);
        for (void* block : blocks) ActionPool::Deallocate(block, Bytes);
    }).join();
    EXPECT_GT(inUse, slabs);
    EXPECT_EQ(ActionPool::SlabsInUse(Bytes), before);
    EXPECT_EQ(ActionPool::KeptEmpty(), ActionPool::KeptSlabs);
    ActionPool::Release();
    EXPECT_EQ(ActionPool::KeptEmpty(), 0U);
}

TEST(ActionPool, AFullSlabThatGetsBlocksBackGivesThemAgainBeforeANewSlabIsMade) {
    std::thread([] {
        std::vector<void*> blocks;
        for (std::size_t index = 0; index < 4 * PerSlab; ++index) blocks.push_back(ActionPool::Allocate(Bytes));
        const std::size_t full = ActionPool::SlabsInUse(Bytes);
        // Every other block, so that no slab is empty again, and all of them back in the depot.
        for (std::size_t index = 0; index < blocks.size(); index += 2) ActionPool::Deallocate(blocks[index], Bytes);
        // Without this the thread could serve the next requests from its own list, and the partly
        // filled slabs would not be asked.
        ActionPool::GiveBack();
        std::vector<void*> again;
        // With n for PerSlab, 4n blocks were made and 2n freed, so these n fit into the gaps with
        // n to spare.
        for (std::size_t index = 0; index < PerSlab; ++index) again.push_back(ActionPool::Allocate(Bytes));
        EXPECT_EQ(ActionPool::SlabsInUse(Bytes), full);
        for (void* block : again) ActionPool::Deallocate(block, Bytes);
        for (std::size_t index = 1; index < blocks.size(); index += 2) ActionPool::Deallocate(blocks[index], Bytes);
    }).join();
    ActionPool::Release();
}

TEST_F(RulesTest, TheEndOfAMatchGivesTheEmptySlabsBack) {
    ActionList noops;
    for (std::size_t index = 0; index < 3 * ActionPool::SlabBytes / sizeof(NoopAction); ++index) {
        noops.push_back(MakeAction<NoopAction>(match));
    }
    // The list is moved, so that the test itself holds no reference that would keep the actions'
    // blocks in use.
    match->Run(Match::MAIN_THREAD, MakeAction<ChainedAction>(match, std::move(noops)));
    ActionPool::GiveBack();
    EXPECT_GT(ActionPool::KeptEmpty(), 0U);
    match.reset();
    EXPECT_EQ(ActionPool::KeptEmpty(), 0U);
}

TEST(ActionPool, LargerRequestsAreTheSystems) {
    const std::size_t before = ActionPool::SlabsInUse(Bytes);
    void* block = ActionPool::Allocate(Bytes + 1);
    EXPECT_EQ(ActionPool::SlabsInUse(Bytes), before);
    ActionPool::Deallocate(block, Bytes + 1);
}

}  // namespace
}  // namespace kvr::rules
