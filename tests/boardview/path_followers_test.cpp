/*
 * Runs the components that work on a path against short rails whose geometry can be worked out by
 * hand. An animator moves a target along the rail, a follower brings the path position towards a
 * quarry, and a joint holds a rigid body on the rail, while the others place copies or build road
 * and tube meshes from it. Path positions run from 0 to 1, and on a loop the two ends meet at the
 * first waypoint, which is why several tests work close to that seam. Bad settings are checked
 * both when a scene is built and when a step runs.
 */
#include <gmock/gmock.h>

#include "boardview/paths/path_followers.h"
#include "boardview/paths/path_meshes.h"
#include "boardview/register_types.h"
#include "engine/time/time.h"
#include "engine/types/field_data.h"
#include "support/engine_test.h"
#include "support/logged.h"

namespace kvr::boardview {
namespace {

using engine::Ref;
using engine::Vector3;

Waypoint at(Vector3 position, float velocity = 10) {
    Waypoint waypoint;
    waypoint.position = position;
    waypoint.velocity = velocity;
    return waypoint;
}

// Registering the types in the constructor puts it after the base fixture's own construction and
// before any test body, so scenes built from text can already name the components.
class RailTest : public kvr::testing::EngineTest {
protected:
    RailTest() { RegisterTypes(); }

    /// Straight along x from 0 to 10, as the Bezier of equal handles runs.
    Ref<PathZindle> rail(bool loop = false) {
        const auto made = Add<PathZindle>();
        made->waypoints = {at({0, 0, 0}), at({10, 0, 0})};
        // Handles of a third of the length put the control points at 0, 3.33, 6.67 and 10, which
        // makes x exactly ten times the path position: 0.35 lies at x = 3.5. The expected numbers
        // in the tests below rest on this.
        made->waypoints[0].outTangent = {10.0F / 3, 0, 0};
        made->waypoints[1].inTangent = {-10.0F / 3, 0, 0};
        // The third waypoint lies off the line, so the closed rail is a ring with area and not a
        // line run there and back.
        if (loop) made->waypoints.push_back(at({5, 0, 5}));
        made->loop = loop;
        return made;
    }
};

TEST_F(RailTest, AnAnimatorOnAnOpenRailStopsAtItsEndAndReportsWaypoints) {
    const auto straight = rail();
    const auto runner = NewObject("runner")->AddComponent<PathZindleAnimator>(
        [&](PathZindleAnimator& animator) { animator.pathZindle = straight; });
    std::vector<int> reached;
    runner->waypointChanged.Add(runner.Get(), std::function<void(int)>([&](int index) { reached.push_back(index); }));
    runner->Play();
    // The first step already runs at the first waypoint's speed.
    Step();
    // The path position, not the distance in units, grows by half the speed times the step: with a
    // step of 0.02 it would be 0.1.
    EXPECT_NEAR(runner->currentPos, 0.5F * 10 * engine::Time::Delta(), 1e-5);
    StepFor(2);
    EXPECT_GT(runner->currentPos, 0.9F);
    EXPECT_TRUE(StepUntil([&] { return !runner->IsPlaying(); }, 25));
    // Compared exactly, because the animator must end on the end of the rail itself and not merely
    // close to it.
    EXPECT_EQ(runner->currentPos, 1);
    EXPECT_TRUE(engine::Approximately(runner->transform().Position(), Vector3(10, 0, 0)));
    // The start counts as a waypoint reached, and neither index may be reported twice.
    EXPECT_THAT(reached, ::testing::ElementsAre(0, 1));
}

TEST_F(RailTest, AnAnimatorMovesOrTurnsItsTargetOnlyAsItsSwitchesAllowAndMayLookAtAPoint) {
    const auto straight = rail();
    // Makes a fresh runner and target for each case, with the target five units above the rail so
    // that a move onto it shows. The target is set before Play, and the runner's own object is not
    // the one examined.
    const auto run = [&](auto configure) {
        const auto target = NewObject("target");
        target->transform().SetPosition({0, 5, 0});
        const auto runner = NewObject("runner")->AddComponent<PathZindleAnimator>([&](PathZindleAnimator& animator) {
            animator.pathZindle = straight;
            configure(animator);
        });
        runner->target = target->transform();
        runner->Play();
        StepFor(0.3F);
        return target;
    };
    // Facing along the rail, each switch keeps one of the two.
    const auto still = run([](PathZindleAnimator& animator) {
        animator.globalFollowPath = true;
        animator.disablePosition = true;
    });
    EXPECT_TRUE(engine::Approximately(still->transform().Position(), Vector3(0, 5, 0)));
    EXPECT_TRUE(engine::Approximately(still->transform().Forward(), Vector3(1, 0, 0))) << "turned along the rail";
    const auto unturned = run([](PathZindleAnimator& animator) {
        animator.globalFollowPath = true;
        animator.disableOrientation = true;
    });
    // Starting from x = 0, the target must have travelled while its facing stayed at the default
    // forward.
    EXPECT_GT(unturned->transform().Position().x, 0.5F);
    EXPECT_TRUE(engine::Approximately(unturned->transform().Forward(), engine::Axis::Forward));

    const auto mark = NewObject("mark");
    mark->transform().SetPosition({0, 50, 0});
    const auto looking = run([&](PathZindleAnimator& animator) { animator.globalLookAt = mark->transform(); });
    // Neither switch is set here, so the target also moves along the rail; the direction is
    // therefore measured from where it ended, not from where it started.
    const Vector3 toMark = engine::Normalized(Vector3(0, 50, 0) - looking->transform().Position());
    EXPECT_TRUE(engine::Approximately(looking->transform().Forward(), toMark));
}

TEST_F(RailTest, AFollowerCrossesTheSeamOfALoopInsteadOfRunningBack) {
    const auto ring = rail(true);
    const auto follower = ring->sceneObject().AddComponent<PathZindleFollower>([&](PathZindleFollower& follower) {
        follower.target = NewObject("quarry")->transform();
        follower.lerpFactor = 0.5F;
        follower.precision = 200;
    });
    // The follower was given no path and must have taken the one on its own object.
    ASSERT_EQ(follower->Path(), ring);
    ring->SetCurrentPos(0.98F);
    // From 0.98 the quarry at 0.04 is 0.06 ahead across the seam. Half of that leads to 1.01,
    // which wraps to 0.01; going back the long way would end at 0.51. The computed point is in the
    // path's own space and has to be turned into a world position first.
    follower->target->SetPosition(ring->transform().TransformPoint(ring->computePositionAtPos(0.04F)));
    Step();
    EXPECT_NEAR(follower->CurrentPos(), 0.01F, 0.01F);
}

TEST_F(RailTest, AFollowerTakesTheCoarseNearestPointUnlessAccurateOrTheNearestWaypoint) {
    const auto straight = rail();
    const auto quarry = NewObject("quarry");
    const auto follower = straight->sceneObject().AddComponent<PathZindleFollower>([&](PathZindleFollower& follower) {
        follower.target = quarry->transform();
        // Without easing the follower takes the found position in a single step, so each row can
        // be checked after one Step.
        follower.lerpPosition = false;
        follower.precision = 4;
    });
    // A precision of 4 tries quarters of the rail, so x = 3.5 falls to 0.25 (x = 2.5) and not to
    // 0.5. The accurate search refines this to 0.35. With waypoints only, 8 is nearer to the end
    // at 10 and 2 is nearer to the start.
    const struct {
        float x;
        bool accurate;
        bool waypointsOnly;
        float position;
    } rows[] = {{3.5F, false, false, 0.25F}, {3.5F, true, false, 0.35F}, {8, false, true, 1}, {2, false, true, 0}};
    for (const auto& row : rows) {
        follower->accurate = row.accurate;
        follower->waypointsOnly = row.waypointsOnly;
        quarry->transform().SetPosition({row.x, 1, 0});
        Step();
        EXPECT_NEAR(follower->CurrentPos(), row.position, 0.01F) << row.x << " " << row.accurate;
    }
}

TEST_F(RailTest, AFollowerOfAnAnimatorCrossesTheSeamBackwards) {
    const auto ring = rail(true);
    const auto runner = NewObject("runner")->AddComponent<PathZindleAnimator>([&](PathZindleAnimator& animator) {
        animator.pathZindle = ring;
        // The animator must not run by itself, or its own progress would mix with the move the
        // follower makes.
        animator.autoStart = false;
    });
    const auto follower = runner->sceneObject().AddComponent<PathZindleFollower>([&](PathZindleFollower& follower) {
        follower.target = NewObject("quarry")->transform();
        follower.lerpFactor = 0.5F;
        follower.precision = 200;
    });
    ASSERT_EQ(follower->Path(), ring);
    // Here the position belongs to the animator. From 0.02 back to 0.96 is 0.06 across the seam,
    // and half of it gives -0.01, which wraps to 0.99.
    runner->currentPos = 0.02F;
    follower->target->SetPosition(ring->transform().TransformPoint(ring->computePositionAtPos(0.96F)));
    Step();
    EXPECT_NEAR(follower->CurrentPos(), 0.99F, 0.01F);
}

TEST_F(RailTest, CopiesAreSpreadOverThePathOneSpacingShortOfItsEnd) {
    const auto straight = rail();
    const auto row = NewObject("row")->AddComponent<DistributeOnPath>([&](DistributeOnPath& row) {
        row.path = straight;
        row.target = NewObject("item");
        row.count = 4;
    });
    // More old children than copies, so a Generate that merely added or reused children would
    // leave the wrong count. The count is read without a step in between, so the old ones must be
    // gone as soon as Generate returns.
    for (int i = 0; i < 6; ++i) NewObject("old")->transform().SetParent(row->transform());
    row->Generate();
    ASSERT_EQ(row->transform().ChildCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // Four copies over ten units stand 2.5 apart, at 0, 2.5, 5 and 7.5, and none stands at 10.
        EXPECT_NEAR(row->transform().Child(i).Position().x, 2.5F * static_cast<float>(i), 1e-3) << i;
    }
    row->count = 6;
    row->Generate();
    EXPECT_EQ(row->transform().ChildCount(), 6);
    // Without a path the items are still made, and the placing of the first fails.
    row->path = nullptr;
    row->count = 2;
    EXPECT_THROW(row->Generate(), engine::MissingReference);
    EXPECT_EQ(row->transform().ChildCount(), 2);
    row->count = 0;
    // With no copies there is nothing to place, so the missing path is never needed.
    EXPECT_NO_THROW(row->Generate());
}

TEST_F(RailTest, ABeadOnTheRailKeepsOnlyItsSpeedAlongIt) {
    const auto straight = rail();
    const auto bead = NewObject("bead");
    bead->transform().SetPosition({4, 3, 0});
    const auto body = bead->AddComponent<engine::RigidBody>();
    bead->AddComponent<PathZindleJoint>([&](PathZindleJoint& joint) { joint.connectedPath = straight; });
    // The rail runs along x, so of this velocity just the 2 may remain; the 5 and 7 point away
    // from the rail.
    body->velocity = {2, 5, 7};
    StepFor(engine::Time::FixedDelta());
    EXPECT_NEAR(bead->transform().Position().x, 4 + 2 * engine::Time::FixedDelta(), 0.05F);
    EXPECT_NEAR(bead->transform().Position().y, 0, 1e-3);
    EXPECT_TRUE(engine::Approximately(body->velocity, Vector3(2, 0, 0)));
}

TEST_F(RailTest, ABeadIsFoundOnTheRailBeforeTheCoarseNearestPointAndAcrossTheSeamOfALoop) {
    // Puts a resting bead at the start point and gives back where one fixed step leaves it. The
    // first search is kept to four parts so that the finer one has to do the real work.
    const auto place = [&](const Ref<PathZindle>& path, Vector3 start) {
        const auto bead = NewObject("bead");
        bead->transform().SetPosition(start);
        bead->AddComponent<engine::RigidBody>();
        bead->AddComponent<PathZindleJoint>([&](PathZindleJoint& joint) {
            joint.connectedPath = path;
            joint.precision1 = 4;
        });
        StepFor(engine::Time::FixedDelta());
        return bead->transform().Position();
    };
    // The coarse quarters find 2.5; the search goes back a quarter from there.
    EXPECT_NEAR(place(rail(), {2, 1, 0}).x, 2, 0.05F);
    const auto ring = rail(true);
    // The nearest quarter to 0.97 is the seam itself, so the finer search has to reach back past
    // position 0 to find the bead's place.
    const Vector3 nearSeam = ring->transform().TransformPoint(ring->computePositionAtPos(0.97F));
    EXPECT_TRUE(engine::Distance(place(ring, nearSeam), nearSeam) < 0.05F);
}

TEST_F(RailTest, AJointHoldsItsObjectOnARailWithoutWaypointsAndFailsWithoutARigidBody) {
    // A rail without waypoints is its own origin.
    const auto bare = Add<PathZindle>();
    bare->transform().SetPosition({1, 2, 3});
    const auto bead = NewObject("bead");
    bead->transform().SetPosition({5, 5, 5});
    bead->AddComponent<engine::RigidBody>();
    bead->AddComponent<PathZindleJoint>([&](PathZindleJoint& joint) { joint.connectedPath = bare; });
    StepFor(engine::Time::FixedDelta());
    EXPECT_TRUE(engine::Approximately(bead->transform().Position(), Vector3(1, 2, 3)));

    // Without a body the object is put on the rail, and the step fails where it sets the body's speed.
    const auto loose = NewObject("loose");
    loose->transform().SetPosition({4, 3, 0});
    loose->AddComponent<PathZindleJoint>([&](PathZindleJoint& joint) { joint.connectedPath = rail(); });
    StepFor(engine::Time::FixedDelta());
    EXPECT_NEAR(loose->transform().Position().y, 0, 1e-3);
    // The failure inside the step does not come out of StepFor; it is found in the log instead.
    EXPECT_GE(kvr::testing::Logged::Take("A reference that is needed has not been set."), 1);
}

// Zero and negative values are both tried, for the follower and for either precision of the joint.
// The negative one is refused even with waypointsOnly set.
TEST_F(RailTest, APrecisionThatIsNotAboveZeroIsRefusedWhenTheSceneIsReadAndAtEachStep) {
    // A search with no steps, or with steps that run the wrong way, would never end or find no place on the rail.
    for (const std::string_view scene : {
             R"({"name": "f", "PathZindle": {}, "PathZindleFollower": {"precision": 0}})",
             R"({"name": "f", "PathZindle": {}, "PathZindleFollower": {"precision": -3, "waypointsOnly": true}})",
             R"({"name": "j", "RigidBody": {}, "PathZindleJoint": {"precision1": 0}})",
             R"({"name": "j", "RigidBody": {}, "PathZindleJoint": {"precision1": 100, "precision2": -1}})",
         }) {
        try {
            Build(scene);
            ADD_FAILURE() << scene;
        } catch (const engine::DataException& refused) {
            EXPECT_THAT(refused.what(), ::testing::HasSubstr("must be above 0")) << scene;
        }
    }
    // A precision changed after the scene was read fails the step instead of searching with it.
    const auto straight = rail();
    const auto target = NewObject("target");
    target->transform().SetPosition({5, 1, 0});
    const auto follower = NewObject("follower")->AddComponent<PathZindleFollower>([&](PathZindleFollower& made) {
        made.pathZindle = straight;
        made.target = target->transform();
        made.accurate = true;
    });
    // Set after the component was added, so the check made on reading a scene cannot catch it and
    // the one in the step has to.
    follower->precision = 0;
    const auto bead = NewObject("bead");
    bead->AddComponent<engine::RigidBody>();
    const auto joint =
        bead->AddComponent<PathZindleJoint>([&](PathZindleJoint& made) { made.connectedPath = straight; });
    joint->precision2 = -1;
    StepFor(engine::Time::FixedDelta());
    EXPECT_GE(kvr::testing::Logged::Take("precision of follower must be above 0, not 0"), 1);
    EXPECT_GE(kvr::testing::Logged::Take("precision2 of bead must be above 0, not -1"), 1);
    // Neither failed step may have written a position to the path.
    EXPECT_EQ(straight->currentPos, 0);
}

TEST_F(RailTest, RoadsAndTubesHaveTheirStationsVerticesAndTwist) {
    const auto straight = rail();
    const auto road = NewObject("road")->AddComponent<PathZindleRoad>([&](PathZindleRoad& road) {
        road.path = straight;
        road.pieces = 2;
        road.closeFront = true;
    });
    road->Generate();
    // Raised to 3 pieces, so 4 stations of 5 + 5 vertices, and the four copies of the front cap.
    EXPECT_EQ(road->vertices.size(), 4U * 10 + 4);
    EXPECT_EQ(road->triangles.size(), 3U * 5 * 6);
    EXPECT_EQ(road->triangles2.size(), 3U * 2 * 6);
    EXPECT_EQ(road->triangles3.size(), 6U);
    const auto& mesh = road->GetComponent<engine::MeshRenderer>()->mesh;
    ASSERT_TRUE(mesh);
    // The component's lists hold three indices per triangle while the mesh counts whole triangles:
    // 90 + 36 + 6 indices make 44.
    EXPECT_EQ(mesh->Geometry().triangles.size(), (3U * 5 * 6 + 3 * 2 * 6 + 6) / 3);

    const auto tube = NewObject("tube")->AddComponent<PathZindleTorus>([&](PathZindleTorus& tube) {
        tube.path = straight;
        tube.pieces = 4;
        tube.sections = 4;
        tube.twist = 100;
    });
    tube->Generate();
    // The rails' waypoints keep no rotation, so the rings stand across x and y; the first vertex of each turns one
    // radian further from straight down.
    for (int station = 0; station < 2; ++station) {
        // Four sections take five vertices per ring, so the first vertex of ring 1 is at index 5.
        const Vector3 first = tube->vertices[static_cast<std::size_t>(station * 5)];
        const Vector3 centre = straight->computePositionAtPos(static_cast<float>(station) / 4);
        // The angle is 0 when the vertex hangs straight below the centre. Its sign is dropped, so
        // the test leaves open which way the tube turns.
        const float angle = std::atan2(first.x - centre.x, centre.y - first.y);
        EXPECT_NEAR(std::abs(angle), static_cast<float>(station), 1e-3) << station;
    }

    // Nothing else about the road changes, so the earlier success shows that the refusal comes
    // from the width type.
    road->widthType = WidthType::Curve;
    EXPECT_THROW(road->Generate(), engine::ArgumentException);
}

}  // namespace
}  // namespace kvr::boardview
