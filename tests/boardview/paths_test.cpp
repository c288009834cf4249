/*
 * Checks the arithmetic beneath the moving paths, mostly on plain values: curves between points
 * and rotations, the segment and speed at a position from 0 to 1, samples that make such a
 * position even in distance, the step from one frame to the next, and the keys a path is looked up
 * by. A PathShape reads waypoints that the test keeps, and samples are built from a shape and
 * later asked together with it. The override test at the end needs engine objects.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "boardview/paths/path_keys.h"
#include "boardview/paths/path_motion.h"
#include "boardview/paths/path_shape.h"
#include "boardview/paths/splines.h"
#include "boardview/register_types.h"
#include "engine/base/exceptions.h"
#include "support/engine_test.h"

namespace kvr::boardview {
namespace {

using engine::Quaternion;
using engine::Vector3;
using ::testing::ElementsAre;

Waypoint at(Vector3 position, float velocity = 10) {
    Waypoint waypoint;
    waypoint.position = position;
    waypoint.velocity = velocity;
    return waypoint;
}

Quaternion ownRotation(const PathShape& path, int index) {
    return WaypointRotation(path.waypoints[index], nullptr);
}

TEST(SplinesTest, BeziersMeetTheirEndsAndEqualRotationsStayPut) {
    EXPECT_EQ(Vector3Bezier(Vector3(0), Vector3(1), Vector3(2), Vector3(3), 0), Vector3(0));
    EXPECT_EQ(Vector3Bezier(Vector3(0), Vector3(1), Vector3(2), Vector3(3), 1), Vector3(3));
    // In the middle of the curve the inner values weigh 3/8 each and the ends 1/8 each: 3/8 of 8
    // plus 1/8 of 8 is 4.
    EXPECT_FLOAT_EQ(FloatBezier(0, 0, 8, 8, 0.5F), 4);

    const Quaternion turned = engine::FromEuler({0, 90, 0});
    for (const float t : {0.0F, 0.3F, 0.5F, 1.0F}) {
        EXPECT_TRUE(engine::Approximately(QuaternionBezier(turned, turned, turned, turned, t), turned)) << t;
    }
    // Ends of the spline are its two middle rotations.
    const Quaternion other = engine::FromEuler({0, 0, 45});
    // At 0 the result is the first argument and at 1 the third, whereas Vector3Bezier above ends
    // at its fourth.
    EXPECT_TRUE(engine::Approximately(QuaternionBezier(turned, Quaternion(), other, Quaternion(), 0), turned));
    EXPECT_TRUE(engine::Approximately(QuaternionBezier(turned, Quaternion(), other, Quaternion(), 1), other));

    EXPECT_EQ(QuaternionNormalize(Quaternion(0, 0, 0, 0)), Quaternion());
    EXPECT_TRUE(engine::Approximately(QuaternionNormalize(Quaternion(2, 0, 0, 0)), Quaternion()));
}

TEST(PathShapeTest, APositionFallsIntoItsSegment) {
    const std::vector<Waypoint> three{at({0, 0, 0}), at({1, 0, 0}), at({2, 0, 0})};
    struct Row {
        bool loop;
        float p;
        PathSegment expected;
    };
    // An open path of three waypoints has two segments: 0.75 times 2 is 1.5, the middle of the
    // second. A loop adds a segment from the last waypoint back to the first: 0.9 times 3 is 2.7,
    // so the segment from 2 to 0 is at 0.7.
    for (const Row& row : {Row{false, 0.25F, {0, 1, 0.5F}}, Row{false, 0.75F, {1, 2, 0.5F}},
                           Row{true, 0.5F, {1, 2, 0.5F}}, Row{true, 0.9F, {2, 0, 0.7F}}}) {
        const PathSegment segment = PathShape{three, row.loop}.SegmentAt(row.p);
        EXPECT_EQ(segment.from, row.expected.from) << row.p;
        EXPECT_EQ(segment.to, row.expected.to) << row.p;
        EXPECT_NEAR(segment.t, row.expected.t, 1e-5) << row.p;
    }

    const PathShape open{three, false};
    EXPECT_EQ(open.PositionAt(0), Vector3(0));
    EXPECT_EQ(open.PositionAt(1), Vector3(2, 0, 0));
    EXPECT_EQ(open.PositionAt(0.25F), Vector3(0.5F, 0, 0));
    EXPECT_EQ((PathShape{three, true}.PositionAt(1)), Vector3(0));
    // A path without waypoints has defined answers too: the origin for its position and 1, not 0,
    // for its speed.
    EXPECT_EQ(PathShape{}.PositionAt(0.5F), Vector3(0));
    EXPECT_FLOAT_EQ(PathShape{}.VelocityAt(0.5F), 1);
}

TEST(PathShapeTest, SpeedEasesByTheWaypointsVariations) {
    struct Row {
        VelocityVariation variation;
        float expected;
    };
    // From speed 0 to 8, a quarter of the way along.
    for (const Row& row : {Row{VelocityVariation::Slow, 1.25F}, Row{VelocityVariation::Medium, 2.375F},
                           Row{VelocityVariation::Fast, 3.5F}}) {
        std::vector<Waypoint> two{at({0, 0, 0}, 0), at({1, 0, 0}, 8)};
        // The out side of the first waypoint and the in side of the second shape the speed
        // together. The expected numbers equal a FloatBezier from 0 to 8 at 0.25 with the inner
        // values 0 and 8 for Slow, 4 and 4 for Medium, and 8 and 0 for Fast. For Medium that is
        // 0.5625 * 4 + 0.015625 * 8 = 2.375.
        two[0].outVariation = two[1].inVariation = row.variation;
        EXPECT_FLOAT_EQ(PathShape{two}.VelocityAt(0.25F), row.expected) << static_cast<int>(row.variation);
    }
}

TEST(PathShapeTest, RotationsFollowTheWaypointsAndFacingLooksAlongThePath) {
    std::vector<Waypoint> two{at({0, 0, 0}), at({4, 0, 0})};
    two[1].rotation = {0, 90, 0};
    const PathShape path{two};
    const auto rotationOf = [&](int i) { return ownRotation(path, i); };
    EXPECT_TRUE(engine::Approximately(path.RotationAt(0, rotationOf), Quaternion()));
    EXPECT_TRUE(engine::Approximately(path.RotationAt(1, rotationOf), engine::FromEuler({0, 90, 0})));

    const Quaternion alongX = engine::LookRotation(engine::Axis::Right);
    EXPECT_TRUE(engine::Approximately(path.FaceForwardAt(0.5F, 0.001F), alongX));
    // Nothing lies ahead of the end: the last waypoint's handles tell the way.
    two[1].inTangent = {0, 0, -1};
    // The way is taken from the in handle to the out handle, here along positive z, though the
    // path itself runs along x.
    two[1].outTangent = {0, 0, 1};
    EXPECT_TRUE(engine::Approximately(path.FaceForwardAt(1, 0.001F), engine::LookRotation(engine::Axis::Forward)));
    EXPECT_EQ((PathShape{std::span(two).first(1)}.FaceForwardAt(0.5F, 0.001F)), Quaternion());

    Vector3 above{0, 5, 0};
    EXPECT_TRUE(engine::Approximately(WaypointRotation(two[0], &above), engine::LookRotation(engine::Axis::Up)));
}

TEST(PathSamplesTest, SamplesMoveUniformlyInDistanceAndMeetTheDirectEnds) {
    // A short first segment and a long second one: halfway in parameter is the second waypoint.
    const std::vector<Waypoint> waypoints{at({0, 0, 0}, 2), at({1, 0, 0}, 4), at({9, 0, 0}, 6)};
    const PathShape path{waypoints};
    const auto rotationAt = [&](float p) { return path.FaceForwardAt(p, 0.001F); };
    PathSamples samples;
    samples.Build(path, 100, rotationAt);
    ASSERT_EQ(samples.positions.size(), 100U);
    EXPECT_NEAR(samples.totalDistance, 9, 1e-4);

    EXPECT_EQ(samples.At(0, path).position, path.PositionAt(0));
    EXPECT_EQ(samples.At(1, path).position, path.PositionAt(1));
    EXPECT_EQ(samples.At(1, path).waypoint, 2);
    // Half of the distance 9 is 4.5, inside the second segment, while 0.05 makes 0.45, still short
    // of the waypoint at 1.
    EXPECT_NEAR(samples.At(0.5F, path).position.x, 4.5F, 1e-3);
    EXPECT_NEAR(path.PositionAt(0.5F).x, 1, 1e-5);
    EXPECT_EQ(samples.At(0.05F, path).waypoint, 0);
    EXPECT_EQ(samples.At(2, path).position, samples.positions.back());

    // A look-up starts from the step of the last one; going on, back, or far, it finds what a first look-up finds.
    for (const float p : {0.1F, 0.1F, 0.104F, 0.108F, 0.9F, 0.2F, 0.0F, 1.0F, 0.5F, 0.499F, 2.0F, 0.01F}) {
        // New samples have no earlier look-up to start from, so they are the reference for the
        // shared ones, whose remembered step depends on the order of this list.
        PathSamples fresh;
        fresh.Build(path, 100, rotationAt);
        EXPECT_EQ(samples.At(p, path).position, fresh.At(p, path).position) << p;
    }
}

TEST(PathSamplesTest, APathOfZeroLengthStaysFiniteAndTooFewSamplesAreAnError) {
    const std::vector<Waypoint> still{at({3, 0, 0}, 10), at({3, 0, 0}, 10)};
    const PathShape path{still};
    PathSamples samples;
    samples.Build(path, 100, [](float) { return Quaternion(); });
    // The total distance is 0 here, so a share of it cannot be found by plain division; position,
    // speed and rotation must still be ordinary numbers.
    const PathSamples::Point point = samples.At(0.5F, path);
    EXPECT_EQ(point.position, Vector3(3, 0, 0));
    EXPECT_FLOAT_EQ(point.velocity, 10);
    EXPECT_FALSE(std::isnan(point.rotation.w));

    for (const int count : {1, 0, -3}) {
        EXPECT_THROW(samples.Build(path, count, [](float) { return Quaternion(); }), engine::ArgumentException);
    }
    PathSamples empty;
    empty.Build(PathShape{}, 2, [](float) { return Quaternion(); });
    EXPECT_EQ(empty.At(0.5F, PathShape{}).position, Vector3(0));
}

TEST(PathMotionTest, AStepMovesWrapsOrEndsThePath) {
    struct Row {
        float position, rate, seconds;
        bool loop;
        int waypoints;
        PathAdvance expected;
    };
    // 0.8 plus 0.5 is 1.3: an open path is held at 1 and ends, a loop goes on at 0.3. Backwards,
    // 0.1 minus 0.5 is -0.4: the open path is held at 0 with just one of the two flags set, and
    // the loop goes on at 0.6. A single waypoint ends the path at once, even at rate 0.
    for (const Row& row : {
             Row{0, 0.5F, 1, false, 3, {0.5F, false, false}},
             Row{0.8F, 0.5F, 1, false, 3, {1, true, true}},
             Row{0.8F, 0.5F, 1, true, 3, {0.3F, false, false}},
             Row{0.3F, 0, 1, false, 1, {1, true, true}},
             // No time, or no speed, at the start keeps the path playing.
             Row{0, 0.5F, 0, false, 3, {0, false, false}},
             Row{0, 0, 1, true, 3, {0, false, false}},
             Row{0.1F, -0.5F, 1, false, 3, {0, false, true}},
             Row{0.1F, -0.5F, 1, true, 3, {0.6F, false, false}},
         }) {
        const PathAdvance advance = AdvancePath(row.position, row.rate, row.seconds, row.loop, row.waypoints);
        EXPECT_NEAR(advance.position, row.expected.position, 1e-5) << row.position << " " << row.rate;
        EXPECT_EQ(advance.completed, row.expected.completed) << row.position << " " << row.rate;
        EXPECT_EQ(advance.stopped, row.expected.stopped) << row.position << " " << row.rate;
    }
}

TEST(PathMotionTest, WaypointsBendTowardTheTargetAndScalesBlend) {
    // In x the weighted result is 1 + 0.5 * (9 - 1) - 0.25 * 4 = 4. In z a weight of 0 keeps the
    // authored 0 although the target is at 7.
    Waypoint waypoint = at({1, 2, 0});
    waypoint.PositionCache = {1, 2, 0};
    waypoint.weight = {0.5F, -1, 0};
    waypoint.DestinationDelta = {4, 0, 0};
    waypoint.DeltaWeight = {0.25F, 0, 0};
    // Halfway to the target in x, the negative weight in y changes nothing, and a quarter of the delta comes off.
    EXPECT_EQ(WeightedPosition(waypoint, {9, 8, 7}), Vector3(4, 2, 0));

    // Tied to the start: the authored offset, scaled by the tie, through the start's placement.
    const engine::Matrix4 shifted = engine::TRS({10, 0, 0}, Quaternion(), Vector3(1));
    // Only y is tied, by its negative weight, so the offset is (0, 2, 0); moved by 10 in x it
    // becomes (10, 2, 0), and the target plays no part.
    EXPECT_EQ(RelativeWeightedPosition(waypoint, {9, 8, 7}, shifted), Vector3(10, 2, 0));
    // Without a negative weight the start's placement plays no part: the authored offset, scaled
    // by the weights, is added to the target, which gives (9 + 1 * 1, 8 + 2 * 0.5, 7 + 0) = (10,
    // 9, 7).
    waypoint.weight = {1, 0.5F, 0};
    EXPECT_EQ(RelativeWeightedPosition(waypoint, {9, 8, 7}, shifted), Vector3(10, 9, 7));

    const Vector3 euler = PositiveEuler(engine::FromEuler({0, -90, 0}));
    EXPECT_NEAR(euler.y, 270, 1e-3);
    EXPECT_GE(euler.x, 0);
    EXPECT_LT(euler.x, 360);

    const auto straight = engine::AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_EQ(ScaleAtPos(0.5F, straight, ScaleCurveMode::Lerp, Vector3(1), Vector3(3)), Vector3(2));
    // This curve is 0.5 throughout. As a factor it halves the blended scale of 2 to 1; as a blend
    // it gives 2, the middle of 1 and 3.
    const auto half = engine::AnimationCurve::Constant(0, 1, 0.5F);
    EXPECT_EQ(ScaleAtPos(0.5F, half, ScaleCurveMode::Multiply, Vector3(1), Vector3(3)), Vector3(1));
    EXPECT_EQ(ScaleAtPos(0.5F, half, ScaleCurveMode::Lerp, Vector3(1), Vector3(3)), Vector3(2));

    std::vector<Waypoint> two{at({0, 0, 0}), at({1, 0, 0})};
    two[1].scalePos = 1;
    two[1].scaleMultiplier = {3, 3, 3};
    // The multiplier works on top of the blended scale, so the result can lie beyond the target's
    // 3.
    EXPECT_EQ(RelativeScaleAtPos(PathShape{two}, 0.5F, Vector3(1), Vector3(3)), Vector3(4));
}

TEST(PathKeysTest, KeysRunFromTheMostSpecificToTheDestination) {
    EXPECT_THAT(PathKeysToTry("Draw", "Hand", "_p2"),
                ElementsAre("DrawHand_p2", "DrawHand", "Draw_p2", "Draw", "Hand"));
    // An empty suffix leaves out the suffixed keys. An empty sequence name is not filtered: the
    // list then holds an empty key and Hand twice, so a look-up has to cope with both.
    EXPECT_THAT(PathKeysToTry("Draw", "Hand", ""), ElementsAre("DrawHand", "Draw", "Hand"));
    EXPECT_THAT(PathKeysToTry("", "Hand", ""), ElementsAre("Hand", "", "Hand"));
}

class PathOverrideTest : public kvr::testing::EngineTest {
protected:
    PathOverrideTest() { RegisterTypes(); }
};

TEST_F(PathOverrideTest, TheFirstExactlyMatchingEntryRedirectsAKey) {
    const auto group = Add<UnitPathGroupOverride>();
    group->keysToOverride = {{"DrawHand", "DrawHandFaceUp"}, {"DrawHand", "Later"}, {"Play", "PlayTable"}};
    std::string key;
    EXPECT_TRUE(group->AttemptOverrideKey("DrawHand", key));
    EXPECT_EQ(key, "DrawHandFaceUp");
    // On a miss the key is still written, with the name that was asked for, so a caller can go on
    // with it in either case.
    EXPECT_FALSE(group->AttemptOverrideKey("drawhand", key));
    EXPECT_EQ(key, "drawhand");

    const auto built = Build(R"({"name": "o", "UnitPathGroupOverride": {
        "keysToOverride": [{"defaultKey": "Draw", "overrideKey": "Deal"}]}})");
    EXPECT_TRUE(built->GetComponent<UnitPathGroupOverride>()->AttemptOverrideKey("Draw", key));
    EXPECT_EQ(key, "Deal");
}

}  // namespace
}  // namespace kvr::boardview
