#include "support/ui/ui_test.h"
#include "ui/pools/pool_manager.h"

namespace kvr::ui {
namespace {

using namespace engine;

class PoolsTest : public testing::UiTest {
public:
    PoolsTest() {
        WriteAsset("card.json",
                   R"({"name": "Card", "PoolableItem": {}, "children": [{"name": "Gem", "PoolableItem": {}}]})");
        pools =
            Build(R"({"tag": "FastFind", "PoolManager": {"PoolDefinitions": [["@card", 1, -1], ["@card", 9, 9], {}]}})")
                ->GetComponent<PoolManager>();
        card = pools->PoolDefinitions.front().Template;
    }

    Ref<PoolManager> pools;
    Ref<PoolableItem> card;
};

TEST_F(PoolsTest, InstancesAreReusedFromBeforeTheManagersStart) {
    const auto first = pools->Spawn(card);
    EXPECT_EQ(pools->PoolDefinitions.size(), 1U);
    int gemSpawns = 0;
    first->transform().Child(0).GetComponent<PoolableItem>()->OnSpawn.Add(first.Get(),
                                                                          [&](const auto&) { ++gemSpawns; });

    first->Despawn();
    first->Despawn();
    EXPECT_FALSE(first->IsSpawned() || first->sceneObject().ActiveSelf());
    EXPECT_EQ(pools->Spawn(card), first);
    EXPECT_NE(pools->Spawn(card), first);
    Step();
    EXPECT_EQ(gemSpawns, 1);
}

TEST_F(PoolsTest, OfTwoDefinitionsTheLaterAnswersUntilTheStartDropsIt) {
    EXPECT_EQ(pools->GetDefinition(card)->PrePoolCount, 9);
    pools->Spawn(card);
    EXPECT_EQ(pools->GetDefinition(card)->PrePoolCount, 1);

    const auto gem = card->transform().Child(0).GetComponent<PoolableItem>();
    EXPECT_EQ(pools->GetDefinition(gem), nullptr);
    pools->defaults = {nullptr, 3, 4};
    pools->AddDefinitionFor(gem);
    pools->AddDefinitionFor(gem);
    EXPECT_EQ(pools->PoolDefinitions.size(), 2U);
    EXPECT_EQ(pools->GetDefinition(gem)->MaxPoolCount, 4);
}

TEST_F(PoolsTest, AnItemTakesItsChildrenAlongEvenWhenOneDespawnsAnother) {
    const auto pile = pools->Spawn(card);
    const auto a = pools->Spawn(card, pile);
    const auto b = pools->Spawn(card, pile);
    std::vector<Ref<PoolableItem>> order;
    for (const auto& item : {pile, a, b})
        item->OnDespawn.Add(pools.Get(), [&](const auto& gone) { order.push_back(gone); });
    a->OnDespawn.Add(pools.Get(), [&](const auto&) { b->Despawn(); });

    // The statistics list the children and the nested poolables only once there are any.
    const auto gem = a->transform().Child(0).GetComponent<PoolableItem>();
    EXPECT_THAT(pile->GetStatistics(), ::testing::HasSubstr("Spawned Children:2\nInternal Children:1\n"));
    EXPECT_THAT(a->GetStatistics(), ::testing::AllOf(::testing::HasSubstr("\nInternal Children:1\n"),
                                                     ::testing::Not(::testing::HasSubstr("Spawned Children"))));
    EXPECT_THAT(gem->GetStatistics(), ::testing::Not(::testing::HasSubstr("Children")));
    const auto lone = pools->Spawn(card->transform().Child(0).GetComponent<PoolableItem>());
    EXPECT_THAT(lone->GetStatistics(), ::testing::Not(::testing::HasSubstr("Children")));

    pools->DespawnAll();
    EXPECT_EQ(order, (std::vector{pile, a, b}));
    EXPECT_FALSE(pile->IsSpawned() || a->IsSpawned() || b->IsSpawned() || pile->HasChildren());
}

TEST_F(PoolsTest, AChildHandedToAnotherParentLeavesTheOldOne) {
    const auto from = pools->Spawn(card);
    const auto to = pools->Spawn(card);
    const auto child = pools->Spawn(card, from);
    to->AddChild(*child);
    EXPECT_FALSE(from->HasChildren());
    from->Despawn();
    EXPECT_TRUE(child->IsSpawned());
    to->Despawn();
    EXPECT_FALSE(child->IsSpawned());
}

TEST_F(PoolsTest, ALargeClearOutIsSpreadOverFrames) {
    std::vector<Ref<PoolableItem>> items(12);
    for (auto& item : items) item = pools->Spawn(card);
    Start(pools->DespawnOverTime());
    for (const int left : {7, 2, 0}) {
        EXPECT_EQ(std::ranges::count_if(items, [](const auto& item) { return item->IsSpawned(); }), left);
        Step();
    }
}

TEST_F(PoolsTest, AnItemDestroyedWhileSpawnedLeavesTheSpawnedItems) {
    const auto kept = pools->Spawn(card);
    const auto lost = pools->Spawn(card);
    DestroyImmediate(lost->sceneObject());
    EXPECT_THAT(pools->GetStatistics(), ::testing::StartsWith("Spawned Items:1\n"));
    pools->DespawnAll();
    EXPECT_FALSE(kept->IsSpawned());
    EXPECT_THAT(pools->GetStatistics(), ::testing::StartsWith("Spawned Items:0\n"));
}

TEST_F(PoolsTest, AnItemPlacedInASceneSpawnsAtItsStartAndIsDestroyedByDespawning) {
    const auto item = Add<PoolableItem>();
    int spawns = 0;
    item->OnSpawn.Add(item.Get(), [&](const auto&) { ++spawns; });
    Step();
    item->Despawn();
    Step();
    EXPECT_EQ(spawns, 1);
    EXPECT_FALSE(item);
}

}  // namespace
}  // namespace kvr::ui
