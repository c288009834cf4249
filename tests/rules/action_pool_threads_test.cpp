/*
 * Moves pool blocks between threads and checks that the count of slabs in use returns to where it
 * began. In the first test four workers make blocks, hand them over under a mutex and free those
 * of a neighbour; in the second a thread frees what the main thread made. Workers give back what
 * they list by ending, whereas the main thread lives on and has to call GiveBack.
 */
#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <thread>
#include <vector>

#include "rules/memory/action_pool.h"

namespace kvr::rules {
namespace {

/// Threads free what others made, as a delay's thread may let go of an action that the main thread made.
TEST(ActionPoolThreads, BlocksFreedOnOtherThreadsGoBackToTheirSlabs) {
    constexpr std::size_t bytes = ActionPool::LargestBlock - 24;
    constexpr int threads = 4;
    constexpr int rounds = 50;
    constexpr int perRound = 300;
    const std::size_t before = ActionPool::SlabsInUse(bytes);
    std::mutex mutex;
    std::array<std::vector<void*>, threads> handed;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < threads; ++worker) {
        workers.emplace_back([&, worker] {
            for (int round = 0; round < rounds; ++round) {
                std::vector<void*> made;
                for (int index = 0; index < perRound; ++index) {
                    auto* block = static_cast<int*>(ActionPool::Allocate(bytes));
                    *block = worker;
                    made.push_back(block);
                }
                std::vector<void*> taken;
                {
                    const std::scoped_lock lock(mutex);
                    // Worker 3 takes from (3 + 1) % 4 = 0, so no worker frees a block that it made
                    // itself.
                    taken.swap(handed[(worker + 1) % threads]);
                    handed[worker].insert(handed[worker].end(), made.begin(), made.end());
                }
                for (void* block : taken) ActionPool::Deallocate(block, bytes);
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    // What the last rounds left over is read without the lock, which is sound only because the
    // workers have been joined.
    for (std::vector<void*>& left : handed) {
        for (void* block : left) ActionPool::Deallocate(block, bytes);
    }
    ActionPool::GiveBack();
    EXPECT_EQ(ActionPool::SlabsInUse(bytes), before);
}

/// A thread that never makes a block, only frees those that another made, still gives them back as it ends.
TEST(ActionPoolThreads, AThreadThatOnlyFreesGivesBackWhatItListedAsItEnds) {
    constexpr std::size_t bytes = ActionPool::LargestBlock - 16;
    const std::size_t before = ActionPool::SlabsInUse(bytes);
    std::vector<void*> made;
    for (int index = 0; index < 10; ++index) made.push_back(ActionPool::Allocate(bytes));
    // Returns spare blocks that this thread may have listed while allocating, which would
    // otherwise hold a slab in use at the final count.
    ActionPool::GiveBack();
    std::thread([&] {
        for (void* block : made) ActionPool::Deallocate(block, bytes);
    }).join();
    EXPECT_EQ(ActionPool::SlabsInUse(bytes), before);
}

}  // namespace
}  // namespace kvr::rules
