/*
 * Flies a unit that is a child of a table along a two-waypoint path and shifts the table five
 * units along z half a second into the flight. The unit must still reach its place in the table's
 * space, so its world position carries the shift while the position kept in the request does not.
 */
#include <gmock/gmock.h>

#include "boardview/paths/path_zindle.h"
#include "boardview/views/unit_view.h"
#include "support/boardview/board_test.h"

namespace kvr::boardview {
namespace {

using engine::Vector3;

using PathFollowTest = kvr::testing::BoardTest;

/// The path keeps what it can of its parents' placements from frame to frame; a parent that moves in mid-flight
/// must still be followed.
TEST_F(PathFollowTest, APathFollowsATableThatMovesInMidFlight) {
    const auto table = NewObject("table");
    const auto unit = pools->Spawn(views->defaultUnit);
    unit->Init(AddEntity(1), nullptr);
    unit->transform().SetParent(table->transform(), engine::Keep::Local);
    unit->transform().SetLocalPosition({2, 0, 0});

    const auto travel = Add<PathZindle>();
    const auto request = pools->Positions().Get();
    request->Init(travel.Get(), core::LocalTransform(unit->transform()), table->transform(), MoveLayers::Moving, true);
    unit->AddPosition(request);
    Waypoint start;
    start.velocity = 20;
    Waypoint end = start;
    end.position = {0, 0, 1};
    end.weight = Vector3(1);
    travel->waypoints = {start, end};
    travel->InitWithContext(unit, request, core::LocalTransform({8, 0, 0}, Vector3(1), {}));
    travel->Play();
    StepFor(0.5F);
    // The table has to move while the path still plays; had the flight ended by now, the landing
    // checks would say nothing about following.
    ASSERT_TRUE(travel->IsPlaying());
    table->transform().SetPosition({0, 0, 5});
    ASSERT_TRUE(StepUntil([&] { return !travel->IsPlaying(); }, 3));
    Step();
    const Vector3 landed = unit->transform().Position();
    EXPECT_NEAR(landed.x, 8, 0.2F);
    EXPECT_NEAR(landed.z, 5, 0.2F) << "with the table";
    EXPECT_NEAR(request->Position.position.z, 0, 0.2F) << "within the table";
}

}  // namespace
}  // namespace kvr::boardview
