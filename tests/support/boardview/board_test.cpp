/*
 * Sets up a board on which tests can move units and step until they land. The constructor
 * registers types, writes and loads the templates for a unit and a path, adds the managers and
 * binds a mirror with a playmat to the provider. Moves take their path from FixedPath, and
 * StraightPath carries the unit frame by frame, writing each place into the shared position
 * request and passing that to the unit view.
 */
#include "support/boardview/board_test.h"

#include <fmt/core.h>

#include "boardview/containers/move_context.h"
#include "boardview/register_types.h"
#include "boardview/views/unit_view.h"
#include "engine/assets/resources.h"
#include "engine/assets/scenes.h"
#include "engine/time/time.h"
#include "engine/types/type_registry.h"
#include "ui/pools/register_types.h"

namespace kvr::testing {

using namespace engine;

void StraightPath::Describe(Type<StraightPath>& type) {
    type.Base<boardview::PathAnimator>()
        .Field("seconds", &StraightPath::seconds)
        .Field("unblockAt", &StraightPath::unblockAt);
}

void StraightPath::InitWithContext(const Ref<boardview::UnitView>& unitView, std::shared_ptr<ui::UnitPosition> position,
                                   const core::LocalTransform& destination) {
    unit = unitView;
    request = std::move(position);
    // Taken once at the start, because advance overwrites the request's position on each step.
    from = request->Position;
    to = destination;
}

void StraightPath::Play() {
    playing = true;
    // Places the unit at its start without waiting for a frame. With `seconds` at 0 this call
    // already finishes the path.
    advance(0);
}

void StraightPath::OnFrame() {
    if (playing) advance(Time::Delta());
}

void StraightPath::advance(float by) {
    elapsed += by;
    // Capped so that a long frame cannot overshoot: with 0.25 seconds and frames of 0.1, the
    // fractions are 0.4, 0.8 and 1 instead of 1.2. Zero seconds count as done, which avoids a
    // division by zero.
    const float done = seconds > 0 ? std::min(elapsed / seconds, 1.0F) : 1;
    request->Position = core::LocalTransform::Lerp(from, to, done);
    // Without a unit the path still runs to its end, so whoever waits for it is told.
    if (unit) unit->UpdatePosition(request);
    // Comes before the completion below, so even with `unblockAt` at 1 the unblocking is announced
    // first.
    if (done >= unblockAt) invokeUnblock();
    if (done < 1) return;
    // The state is cleared before completion is announced, so a callback finds the path at rest,
    // and OnFrame no longer reaches the null request.
    playing = false;
    request = nullptr;
    invokeComplete();
}

void FixedPath::AddPathToContext(boardview::MoveContext& context) {
    context.SetPath(path, stagger);
}

BoardTest::BoardTest() {
    // The templates below name their components by type, so the types have to be registered before
    // anything is loaded.
    ui::RegisterPoolTypes();
    boardview::RegisterTypes();
    Types::Register<StraightPath>();
    WriteAsset("unit.json", R"({"name": "Unit", "PoolableItem": {}, "UnitView": {}})");
    WriteAsset("path.json", R"({"name": "Straight", "StraightPath": {}})");
    updates = Add<data::UpdateManager>();
    pools = Add<ui::PoolManager>();
    views = Add<TestViewManager>();
    views->defaultUnit = Resources::Load<SceneObject>("unit.json")->GetComponent<boardview::UnitView>();
    pools->PoolDefinitions.push_back({views->defaultUnit->GetComponent<ui::PoolableItem>(), 0, -1});
    paths = NewObject("Paths")->AddComponent<FixedPath>();
    paths->path = Resources::Load<SceneObject>("path.json")->GetComponent<StraightPath>();
    views->pathGroup = paths;
    provider = Add<match::EntitiesProvider>();
    mirror = std::make_shared<match::SimpleEntities>(std::vector<core::AccountID>{}, nullptr);
    // AddEntity uses entity 0 as its default parent, so the playmat has to be the first entity in
    // the mirror.
    playmat = mirror->Add(Id(0), std::nullopt, std::nullopt);
    mirror->Playmat = playmat;
    provider->Initialize(mirror);
}

core::EntityID BoardTest::Id(int number) {
    // Pads the number to the eight digits of the first group, so 12 gives "00000012-0000-...".
    // Numbers have to lie between 0 and 99999999 to keep that form.
    return core::EntityID(fmt::format("{:08}-0000-0000-0000-0000000000b0", number));
}

data::EntityPtr BoardTest::AddEntity(int number, std::optional<int> parent) {
    // Passing nullopt adds an entity without a parent, whereas leaving the argument out means
    // entity 0.
    return mirror->Add(Id(number), std::nullopt, parent ? std::optional(Id(*parent)) : std::nullopt);
}

Ref<boardview::PileView> BoardTest::AddPile(int number, int count, int first, const std::string& destinationID) {
    const auto entity = AddEntity(number);
    // The cards exist before the pile view is bound. With number 5, count 3 and first 10, entities
    // 10, 11 and 12 lie under entity 5.
    for (int i = 0; i < count; ++i) AddEntity(first + i, number);
    const auto object = NewObject("Pile" + std::to_string(number));
    // Kept inactive while the fields are filled in, so that activation finds the layout, the
    // destination and the registration already set.
    object->SetActive(false);
    const auto pile = object->AddComponent<boardview::PileView>();
    pile->step = {1, 0, 0};
    pile->bounds = {100, 1, 1};
    pile->align = engine::Vector3(0);
    pile->destinationID = destinationID;
    pile->register_ = true;
    object->SetActive(true);
    pile->Init(entity, nullptr);
    return pile;
}

Ref<boardview::UnitView> BoardTest::Unit(int number) const {
    return views->ViewFor(Id(number)).As<boardview::UnitView>();
}

bool BoardTest::StepUntilLanded() {
    // The template itself belongs to no scene, so only the copies made for moves are counted.
    return StepUntil([] { return Scenes::FindComponents<StraightPath>().empty(); }, 10);
}

int BoardTest::FreePositions() {
    const std::string statistics = pools->Positions().GetStatistics();
    // Depends on the wording of the statistics: 10 is the length of "unspawned:", and stoi skips
    // spaces before the number and stops at the first character after it.
    return std::stoi(statistics.substr(statistics.find("unspawned:") + 10));
}

}  // namespace kvr::testing
