#include <gtest/gtest.h>

#include "engine/desktop/route_watch.h"

namespace kvr::engine {
namespace {

// The destructor must wake the thread from its wait on the kernel, or the test times out.
TEST(RouteWatchThreads, KnowsTheMachinesStateFromTheStartAndEndsPromptly) {
    for (int watch = 0; watch < 3; ++watch) {
        const RouteWatch routes;
        EXPECT_EQ(routes.Current(), ReadReachability());
    }
}

}  // namespace
}  // namespace kvr::engine
