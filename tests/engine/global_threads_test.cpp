#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/base/global.h"

namespace kvr::engine {
namespace {

std::atomic<int> built = 0;

struct SlowToBuild {
    SlowToBuild() {
        ++built;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

struct Asked {};

/// Its end waits for a thread that asks for another global.
struct JoinsAtItsEnd {
    ~JoinsAtItsEnd() {
        std::thread([] { Global<Asked>::Get(); }).join();
    }
};

TEST(GlobalThreads, ThreadsThatAskAtOnceShareTheOneInstance) {
    // Counted afresh, as the test may run again in the same process.
    built = 0;
    std::atomic<bool> go = false;
    std::vector<SlowToBuild*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            seen[i] = &Global<SlowToBuild>::Get();
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(built, 1);
    for (SlowToBuild* instance : seen) EXPECT_EQ(instance, seen.front());
    Globals::Reset();
}

TEST(GlobalThreads, AnEndMayWaitForAThreadThatAsksForAnotherGlobal) {
    Global<JoinsAtItsEnd>::Get();
    Globals::Reset();
    EXPECT_EQ(Global<Asked>::TryGet(), nullptr);
}

}  // namespace
}  // namespace kvr::engine
