/*
 * Exercises reuse at three levels: a pool of plain values, a pool that copies a template object,
 * and a group that chooses the pool by template. Released items wait for the next request up to a
 * limit, and what exceeds it is dropped or destroyed.
 */
#include "content/pools/template_pool.h"
#include "support/content/content_test.h"

namespace kvr::content {
namespace {

using namespace engine;
using Pools = kvr::testing::ContentTest;

TEST_F(Pools, KeepTheLastReleasedUpToTheirLimit) {
    int made = 0;
    std::vector<int> dropped;
    Pool<int> pool([&] { return ++made; }, {}, 2, [&](int item) { dropped.push_back(item); });
    // The list is complete before the loop starts, so 1, 2 and 3 are all out at once. With a limit
    // of 2, 1 and 2 are kept and 3 is dropped; the next Get returns 2, the last one kept.
    for (const int item : {pool.Get(), pool.Get(), pool.Get()}) pool.Release(item);

    EXPECT_THAT(dropped, ::testing::ElementsAre(3));
    EXPECT_EQ(pool.Get(), 2);
    EXPECT_EQ(pool.GetStatistics(), "spawned:1, unspawned:1");
    // Asks for 3 items in advance with a limit of 2, which is refused.
    EXPECT_THROW(Pool<int>([] { return 0; }, {}, 2, {}, 3), ArgumentOutOfRangeException);
}

TEST_F(Pools, InstancesWaitResetAndInactiveAndDestroyedOnesAreSkipped) {
    const Ref<Transform> shelf = NewObject()->transform();
    const Ref<Transform> table = NewObject()->transform();
    TemplatePoolOf<Transform> pool(NewObject("Token")->transform(), shelf, -1, 1);
    EXPECT_EQ(pool.GetStatistics(), "Token spawned:0, unspawned:1");

    const auto token = pool.Request(table);
    EXPECT_TRUE(token->sceneObject().ActiveSelf() && token->Parent() == table);
    token->SetLocalPosition({1, 2, 3});
    pool.Release(token);
    EXPECT_TRUE(!token->sceneObject().ActiveSelf() && token->Parent() == shelf);
    EXPECT_EQ(token->LocalPosition(), Vector3(0));
    EXPECT_EQ(pool.Request(), token);

    pool.Release(token);
    // Destroyed while it waits in the pool, so the next Request must pass over it and supply a
    // live one.
    DestroyImmediate(token->sceneObject());
    EXPECT_TRUE(pool.Request());

    TemplatePoolOf<Transform> keepsNone(NewObject("Token")->transform(), shelf, 0);
    const auto once = keepsNone.Request();
    keepsNone.Release(once);
    // The object is destroyed by the time a step has run, so the reference is tested after it.
    Step();
    EXPECT_FALSE(once);
    EXPECT_EQ(keepsNone.GetStatistics(), "Token spawned:0, unspawned:0");
}

TEST_F(Pools, AGroupCopiesAndDestroysWhatItHasNoPoolFor) {
    const Ref<Transform> pooled = NewObject()->transform();
    const Ref<Transform> plain = NewObject()->transform();
    TemplatePoolGroup group({std::make_shared<TemplatePool>(pooled, NewObject()->transform(), 1)});
    // A second pool for a template that has one is ignored: this one would keep nothing.
    group.AddPool(std::make_shared<TemplatePool>(pooled, NewObject()->transform(), 0));
    const auto kept = group.Request(pooled);
    const auto surplus = group.Request(pooled);
    const auto copy = group.Request(plain);

    // The limit is 1: kept fills the pool, and surplus, released second, is destroyed.
    group.Release(pooled, kept);
    group.Release(pooled, surplus);
    group.Release(plain, copy);
    Step();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(surplus || copy);

    group.EmptyAllPools();
    Step();
    EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace kvr::content
