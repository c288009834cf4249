/*
 * Feeds three device readings to one MemoryTracker, so that the lowest and highest usage carry
 * over from row to row.
 */
#include "core/diagnostics/memory_tracker.h"

#include "support/engine_test.h"

namespace kvr::core {
namespace {

using MemoryReadings = testing::EngineTest;

TEST_F(MemoryReadings, KeepTheirExtremesAndNeverWrapBelowZero) {
    // Usage is total less free, and free memory is max less total: 100, 40 and 300 give 60 and
    // 200. In the last row total exceeds max, and free stops at 0 instead of wrapping round.
    const struct {
        engine::MemoryUsage reading;
        std::uint64_t current, free, min, max;
    } rows[] = {{{.total = 100, .free = 40, .max = 300}, 60, 200, 60, 60},
                {{.total = 200, .free = 10, .max = 300}, 190, 100, 60, 190},
                {{.total = 400, .free = 370, .max = 300}, 30, 0, 30, 190}};
    MemoryTracker tracker;
    for (const auto& [reading, current, free, min, max] : rows) {
        device->memory = reading;
        tracker.UpdateMemory();
        EXPECT_EQ(std::tie(tracker.CurrentMemoryUsage, tracker.FreeMemory), std::tie(current, free));
        EXPECT_EQ(std::tie(tracker.MinMemoryUsage, tracker.MaxMemoryUsage), std::tie(min, max));
    }
}

}  // namespace
}  // namespace kvr::core
