#include "support/boardview/board_test.h"

#include <fmt/core.h>

#include "boardview/register_types.h"
#include "engine/assets/resources.h"
#include "ui/pools/register_types.h"

namespace kvr::testing {

using namespace engine;

BoardTest::BoardTest() {
    ui::RegisterPoolTypes();
    boardview::RegisterTypes();
    WriteAsset("unit.json", R"({"name": "Unit", "PoolableItem": {}, "UnitView": {}})");
    updates = Add<data::UpdateManager>();
    pools = Add<ui::PoolManager>();
    views = Add<TestViewManager>();
    views->defaultUnit = Resources::Load<SceneObject>("unit.json")->GetComponent<boardview::UnitView>();
    pools->PoolDefinitions.push_back({views->defaultUnit->GetComponent<ui::PoolableItem>(), 0, -1});
    provider = Add<match::EntitiesProvider>();
    mirror = std::make_shared<match::SimpleEntities>(std::vector<core::AccountID>{}, nullptr);
    playmat = mirror->Add(Id(0), std::nullopt, std::nullopt);
    mirror->Playmat = playmat;
    provider->Initialize(mirror);
}

core::EntityID BoardTest::Id(int number) {
    return core::EntityID(fmt::format("{:08}-0000-0000-0000-0000000000b0", number));
}

data::EntityPtr BoardTest::AddEntity(int number, std::optional<int> parent) {
    return mirror->Add(Id(number), std::nullopt, parent ? std::optional(Id(*parent)) : std::nullopt);
}

int BoardTest::FreePositions() {
    const std::string statistics = pools->Positions().GetStatistics();
    return std::stoi(statistics.substr(statistics.find("unspawned:") + 10));
}

}  // namespace kvr::testing
