/*
 * Plays PathZindle frame by frame and checks where its target is and when its callbacks and events
 * run. The first fixture moves a plain object along short paths; the board tests lay a path from a
 * pooled unit to a target, and one of them drives the unit through a position request. Apart from
 * a path of one waypoint, which ends inside Play, a path needs engine steps to reach its end.
 */
#include <gmock/gmock.h>

#include "boardview/paths/path_zindle.h"
#include "boardview/register_types.h"
#include "boardview/views/unit_view.h"
#include "engine/base/exceptions.h"
#include "engine/time/time.h"
#include "support/boardview/board_test.h"
#include "support/engine_test.h"

namespace kvr::boardview {
namespace {

using engine::Ref;
using engine::Vector3;
using ::testing::ElementsAre;

Waypoint at(Vector3 position, float velocity = 10) {
    Waypoint waypoint;
    waypoint.position = position;
    waypoint.velocity = velocity;
    return waypoint;
}

class PathZindleTest : public kvr::testing::EngineTest {
protected:
    PathZindleTest() { RegisterTypes(); }

    /// A path along x that moves `target`; at speed 10 it takes two seconds.
    Ref<PathZindle> path(std::vector<Waypoint> waypoints) {
        const auto made = Add<PathZindle>();
        made->waypoints = std::move(waypoints);
        made->target = NewObject("target")->transform();
        return made;
    }
};

TEST_F(PathZindleTest, ATargetTravelsAtItsWaypointsSpeedAndUnblocksAndCompletesOnce) {
    const auto travel = path({at({0, 0, 0}), at({10, 0, 0})});
    // The trip takes two seconds, so position 0.5 is passed after one: the check at 0.75 seconds
    // (0.375) comes before it and the one at 1.25 seconds (0.625) after it.
    travel->unblockTime = 0.5F;
    int unblocks = 0;
    int completions = 0;
    int raised = 0;
    travel->OnUnblock = [&] { ++unblocks; };
    travel->OnComplete = [&] { ++completions; };
    // OnComplete is a single callback and onComplete an event with listeners; both run once at the
    // end, and the event has no listeners left afterwards.
    travel->onComplete.Add(travel.Get(), std::function<void()>([&] { ++raised; }));

    travel->Play();
    StepFor(0.75F);
    EXPECT_NEAR(travel->CurrentPos(), 0.375F, 0.02F);
    EXPECT_TRUE(engine::Approximately(travel->target->Position(), travel->computePositionAtPos(travel->CurrentPos())));
    EXPECT_EQ(unblocks, 0);
    StepFor(0.5F);
    EXPECT_EQ(unblocks, 1);
    EXPECT_EQ(completions, 0);
    StepFor(1);
    EXPECT_FALSE(travel->IsPlaying());
    EXPECT_EQ(travel->CurrentPos(), 1);
    EXPECT_EQ(travel->target->Position(), Vector3(10, 0, 0));
    EXPECT_EQ((std::array{unblocks, completions, raised}), (std::array{1, 1, 1}));
    EXPECT_FALSE(travel->onComplete.HasListeners());
}

TEST_F(PathZindleTest, APlayingPathMovesItsTargetWithUpdateTransformClearToo) {
    const auto travel = path({at({0, 0, 0}), at({10, 0, 0})});
    travel->updateTransform = false;
    travel->Play();
    StepFor(0.75F);
    EXPECT_GT(travel->target->Position().x, 1);
}

TEST_F(PathZindleTest, ALoopingPathUnblocksAtTheEndOnceAndKeepsPlaying) {
    const auto round = path({at({0, 0, 0}), at({10, 0, 0}), at({0, 10, 0})});
    round->loop = true;
    int unblocks = 0;
    round->OnUnblock = [&] { ++unblocks; };
    round->Play();
    // No unblockTime is set, so the call comes as the first round ends; a position below 0.5 shows
    // that the path has already wrapped round to its start.
    EXPECT_TRUE(StepUntil([&] { return unblocks > 0; }, 5));
    EXPECT_LT(round->CurrentPos(), 0.5F);
    StepFor(4);
    EXPECT_EQ(unblocks, 1);
    EXPECT_TRUE(round->IsPlaying());
}

TEST_F(PathZindleTest, AOneWaypointPathEndsInsidePlay) {
    const auto jump = path({at({4, 0, 0})});
    bool unblocked = false;
    bool completed = false;
    int reported = 0;
    jump->OnUnblock = [&] { unblocked = true; };
    jump->OnComplete = [&] { completed = true; };
    jump->waypointChanged.Add(jump.Get(), std::function<void(int)>([&](int) { ++reported; }));
    // No step follows this call, so whatever is checked below happened inside it: a path of one
    // waypoint has nowhere to travel.
    jump->Play();
    EXPECT_TRUE(unblocked);
    EXPECT_TRUE(completed);
    // Its only waypoint is reported as the path's one waypoint, and again as the one it reached.
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(jump->target->Position(), Vector3(4, 0, 0));
}

TEST_F(PathZindleTest, APathEndsAsItCompletesEvenForACompletionListenerThatPlaysItAgain) {
    const auto travel = path({at({0, 0, 0}), at({10, 0, 0})});
    bool playingForListener = false;
    travel->onComplete.Add(travel.Get(), std::function<void()>([&] {
                               // Listeners run while the path still counts as playing, and it is
                               // stopped after them. That stop also undoes the Play made here, but
                               // the Rewind remains, so the position is close to 0 and then no
                               // longer changes.
                               playingForListener = travel->IsPlaying();
                               travel->Rewind();
                               travel->Play();
                           }));
    travel->Play();
    ASSERT_TRUE(StepUntil([&] { return !travel->IsPlaying(); }, 3));
    EXPECT_TRUE(playingForListener) << "the path stops after its listeners";
    const float rewound = travel->CurrentPos();
    EXPECT_LT(rewound, 0.1F);
    Step(5);
    EXPECT_FALSE(travel->IsPlaying());
    EXPECT_EQ(travel->CurrentPos(), rewound);
}

TEST_F(PathZindleTest, APathWithoutWaypointsHoldsItsTargetAtItsOriginAndReportsNothing) {
    const auto bare = path({});
    bare->transform().SetPosition({3, 0, 0});
    bare->target->SetPosition({9, 9, 9});
    int reported = 0;
    bare->waypointChanged.Add(bare.Get(), std::function<void(int)>([&](int) { ++reported; }));
    bare->SetCurrentPos(0.5F);
    EXPECT_EQ(bare->target->Position(), Vector3(3, 0, 0));
    // Moved away again, so that the next check cannot pass on the position left by the first one.
    bare->target->SetPosition({9, 9, 9});
    bare->SetWaypoints({});
    EXPECT_EQ(bare->target->Position(), Vector3(3, 0, 0));
    bare->Play();
    Step();
    EXPECT_FALSE(bare->IsPlaying());
    EXPECT_EQ(reported, 0);
}

TEST_F(PathZindleTest, AStepOfNoTimeLeavesThePathPlaying) {
    const auto travel = path({at({0, 0, 0}), at({10, 0, 0})});
    // Steps now last no time, and the path must not take its position of 0 for an end. The scale
    // belongs to the engine and not to the path, so it is set back before the path can finish.
    engine::Time::SetScale(0);
    travel->Play();
    Step(3);
    EXPECT_TRUE(travel->IsPlaying());
    EXPECT_EQ(travel->CurrentPos(), 0);
    engine::Time::SetScale(1);
    EXPECT_TRUE(StepUntil([&] { return !travel->IsPlaying(); }, 3));
    EXPECT_EQ(travel->CurrentPos(), 1);
}

TEST_F(PathZindleTest, WaypointsPassedWithinOneFrameAreReportedInOrder) {
    // Play's own step is short, as the speed is not known yet; the next one covers most of the path.
    const auto travel =
        path({at({0, 0, 0}, 1000), at({1, 0, 0}, 1000), at({2, 0, 0}, 1000), at({3, 0, 0}, 1000), at({4, 0, 0}, 1000)});
    std::vector<int> reported;
    travel->waypointChanged.Add(travel.Get(), std::function<void(int)>([&](int index) { reported.push_back(index); }));
    int thirdReached = 0;
    travel->waypoints[2].reached.Add(travel.Get(), std::function<void()>([&] { ++thirdReached; }));
    travel->Play();
    EXPECT_THAT(reported, ElementsAre(0));
    Step();
    // One frame passes three waypoints and reports them one by one, none skipped; index 4, the end
    // of the path, is not reached yet.
    EXPECT_THAT(reported, ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(thirdReached, 1);
}

TEST_F(PathZindleTest, SampledAndDirectMotionShareTheirEndsAndDifferInPace) {
    // The second segment is three times as long as the first; direct motion gives each the same share.
    const auto direct = path({at({0, 0, 0}), at({1, 0, 0}), at({4, 0, 0})});
    const auto sampled = Build(R"({"PathZindle": {"presampledPath": true, "waypoints": [
        {"position": [0, 0, 0], "velocity": 10}, {"position": [1, 0, 0], "velocity": 10},
        {"position": [4, 0, 0], "velocity": 10}]}})")
                             ->GetComponent<PathZindle>();
    Step();
    ASSERT_EQ(sampled->Samples().positions.size(), 100U);
    EXPECT_NEAR(sampled->TotalDistance(), 4, 1e-3);
    for (const float p : {0.0F, 1.0F}) {
        EXPECT_TRUE(engine::Approximately(direct->PointAt(p).position, sampled->PointAt(p).position)) << p;
    }
    // Direct motion gives both segments half of the range, so 0.5 is the second waypoint at x 1.
    // Sampled motion goes by distance, and half of the length 4 is x 2.
    EXPECT_NEAR(direct->PointAt(0.5F).position.x, 1, 1e-4);
    EXPECT_NEAR(sampled->PointAt(0.5F).position.x, 2, 0.05);
    EXPECT_EQ(sampled->PointAt(1).waypoint, 2);
}

TEST_F(PathZindleTest, APresampledPathOfTooFewSamplesIsRefusedWhenRead) {
    // The count matters only when the path is to be sampled, so the same number passes without
    // presampledPath.
    EXPECT_THROW(Build(R"({"PathZindle": {"presampledPath": true, "samplesNum": 1}})"), engine::FormatException);
    EXPECT_NO_THROW(Build(R"({"PathZindle": {"samplesNum": 1}})"));
}

TEST_F(PathZindleTest, RotationFollowsThePathOrLooksAtItsObject) {
    const auto curve = path({at({0, 0, 0}), at({0, 0, 10})});
    curve->globalFollowPath = true;
    EXPECT_TRUE(engine::Approximately(curve->computeRotationAtPos(0.5F), engine::Quaternion()));
    curve->globalFollowPath = false;
    const auto mark = NewObject("mark");
    // Seen from the middle of the path at (0, 0, 5), the mark lies straight along x, which is a
    // turn of 90 degrees about y.
    mark->transform().SetPosition({10, 0, 5});
    curve->globalLookAt = mark->transform();
    EXPECT_TRUE(engine::Approximately(curve->computeRotationAtPos(0.5F), engine::FromEuler({0, 90, 0})));
}

using PathOnBoardTest = kvr::testing::BoardTest;

TEST_F(PathOnBoardTest, APathCarriesAUnitsRequestToTheTargetAndForgetsItAtTheEnd) {
    const auto unit = pools->Spawn(views->defaultUnit);
    unit->Init(AddEntity(1), nullptr);
    const auto table = NewObject("table");
    table->transform().SetPosition({0, 1, 0});
    // In the table's space the unit starts at (2, 0, 0) and the target is (8, 0, 0); the table
    // stands at height 1, so the world positions checked below have y 1.
    unit->transform().SetParent(table->transform(), engine::Keep::Local);
    unit->transform().SetLocalPosition({2, 0, 0});

    const auto travel = Add<PathZindle>();
    // The path is named as the requester of this position. The completion callback finds the
    // request by that same requester and takes it off the unit, which ends the path's hold on it.
    const auto request = pools->Positions().Get();
    request->Init(travel.Get(), core::LocalTransform(unit->transform()), table->transform(), MoveLayers::Moving, true);
    unit->AddPosition(request);
    travel->waypoints = {at({0, 0, 0}), at({0, 0, 1})};
    // A weight of one pulls the waypoint all the way onto the target, whatever its authored place;
    // the first waypoint has no such weight and stays at the unit.
    travel->waypoints[1].weight = Vector3(1);
    travel->OnComplete = [&] { unit->RemovePositionForRequester(travel.Get()); };
    travel->InitWithContext(unit, request, core::LocalTransform({8, 0, 0}, Vector3(2), {}));
    // Laid at the unit, turned toward the target, which the last waypoint now reaches.
    EXPECT_TRUE(engine::Approximately(travel->transform().Position(), Vector3(2, 1, 0)));
    EXPECT_TRUE(
        engine::Approximately(travel->transform().TransformPoint(travel->waypoints[1].position), Vector3(8, 1, 0)));

    travel->Play();
    StepFor(1);
    const float x = unit->transform().LocalPosition().x;
    EXPECT_GT(x, 2);
    EXPECT_LT(x, 8);
    EXPECT_GT(unit->transform().LocalScale().x, 1);
    EXPECT_TRUE(StepUntil([&] { return !travel->IsPlaying(); }, 3));
    EXPECT_EQ(travel->Request(), nullptr);
    EXPECT_FALSE(unit->HasPosition(request));
}

TEST_F(PathOnBoardTest, AWaypointsRotationWeightTurnsItTowardTheTargetOrTheStart) {
    const auto unit = pools->Spawn(views->defaultUnit);
    unit->Init(AddEntity(1), nullptr);
    unit->transform().SetRotation(engine::FromEuler({0, 0, 90}));
    const auto turn = Add<PathZindle>();
    turn->waypoints = {at({0, 0, 0}), at({0, 0, 1}), at({0, 0, 2})};
    // A weight of -1 takes the unit's rotation at the start, 1 takes that of the target, and 0.5
    // lies halfway between the waypoint's own, here none, and the target's.
    turn->waypoints[0].rotationWeight = -1;
    turn->waypoints[1].rotationWeight = 1;
    turn->waypoints[2].rotationWeight = 0.5F;
    const auto request = pools->Positions().Get();
    const engine::Quaternion landing = engine::FromEuler({90, 0, 0});
    turn->InitWithContext(unit, request, core::LocalTransform({0, 0, 5}, Vector3(1), landing));
    // Compared as quaternions, since different Euler angles can describe the same rotation.
    EXPECT_TRUE(engine::Approximately(engine::FromEuler(turn->waypoints[0].rotation), engine::FromEuler({0, 0, 90})));
    EXPECT_TRUE(engine::Approximately(engine::FromEuler(turn->waypoints[1].rotation), landing));
    EXPECT_TRUE(engine::Approximately(engine::FromEuler(turn->waypoints[2].rotation),
                                      engine::Slerp(engine::Quaternion(), landing, 0.5F)));
    // The request was not added to the unit, so the test gives it back to the pool itself.
    pools->Positions().Release(request);
}

TEST_F(PathOnBoardTest, APathToATargetStraightAboveItsUnitIsNotTurned) {
    const auto unit = pools->Spawn(views->defaultUnit);
    unit->Init(AddEntity(1), nullptr);
    unit->transform().SetPosition({3, 0, 0});
    const auto lift = Add<PathZindle>();
    lift->transform().SetRotation(engine::FromEuler({0, 45, 0}));
    lift->waypoints = {at({0, 0, 0}), at({0, 1, 0})};
    const auto request = pools->Positions().Get();
    // The target differs from the unit only in height, which gives no heading about the vertical
    // axis. The path is still moved to the unit but keeps its own turn of 45 degrees.
    lift->InitWithContext(unit, request, core::LocalTransform({3, 4, 0}, Vector3(1), {}));
    EXPECT_TRUE(engine::Approximately(lift->transform().Position(), Vector3(3, 0, 0)));
    EXPECT_TRUE(engine::Approximately(lift->transform().Rotation(), engine::FromEuler({0, 45, 0})));
    pools->Positions().Release(request);
}

}  // namespace
}  // namespace kvr::boardview
