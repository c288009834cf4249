/*
 * Drives LoadAsyncData by hand, with sources that either finish inside Request or wait until the
 * test marks them initialized.
 */
#include "commands/blocks/load_async_data.h"

#include "data/providers/data_provider.h"
#include "support/engine_test.h"

namespace kvr::commands {
namespace {

struct Source : data::DataProvider, virtual data::IAsyncData {
    using DataProvider::setInitialized;

    void Request() override {
        ++requests;
        setInitialized(answersAtOnce);
    }

    bool answersAtOnce = false;
    int requests = 0;
};

using AsyncLoading = kvr::testing::EngineTest;

TEST_F(AsyncLoading, AsksEachSourceOnceAndWaitsForAll) {
    const auto quick = Add<Source>();
    const auto slow = Add<Source>();
    quick->answersAtOnce = true;
    LoadAsyncData load({quick, slow, slow});
    EXPECT_TRUE(load.MoveNext());
    EXPECT_TRUE(load.MoveNext());
    // slow is listed twice but counts once: one of two distinct sources is done, which is 1 / 2.
    // Counting the list entries would give 1 / 3.
    EXPECT_EQ(load.GetPercent(), 0.5F);

    slow->setInitialized(true);
    EXPECT_FALSE(load.MoveNext());
    EXPECT_EQ(slow->requests, 1);
}

TEST_F(AsyncLoading, WithoutSourcesEndsAtOnce) {
    LoadAsyncData load(LoadAsyncData::Sources{});
    EXPECT_FALSE(load.MoveNext());
    EXPECT_EQ(load.GetPercent(), 1);
}

}  // namespace
}  // namespace kvr::commands
