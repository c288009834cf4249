#include <gtest/gtest.h>

#include <cmath>

#include "engine/maths/bounds.h"
#include "engine/maths/color.h"
#include "engine/maths/curve.h"

namespace kvr::engine {
namespace {

void expectNear(Vector3 actual, Vector3 expected) {
    EXPECT_LT(Distance(actual, expected), 1e-2F) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST(Rotations, TurnForwardToTheRightAboutUp) {
    expectNear(AngleAxis(90, Axis::Up) * Axis::Forward, Axis::Right);
    expectNear(FromEuler({90, 0, 0}) * Axis::Forward, -Axis::Up);
}

TEST(Rotations, EulerAnglesReadBackWithinOneTurn) {
    expectNear(ToEuler(FromEuler({20, 130, 250})), {20, 130, 250});
    expectNear(ToEuler(FromEuler({-30, -90, 0})), {330, 270, 0});
    expectNear(ToEuler(FromEuler({90, 40, 0})), {90, 40, 0});
}

TEST(Rotations, SurviveDegenerateInput) {
    EXPECT_EQ(LookRotation(Vector3(0)), Quaternion());
    expectNear(LookRotation(Axis::Up) * Axis::Forward, Axis::Up);
    expectNear(FromToRotation(Axis::Right, -Axis::Right) * Axis::Right, -Axis::Right);
    EXPECT_EQ(TRS(Vector3(0), Quaternion(0, 0, 0, 0), Vector3(1)), Matrix4(1));
    EXPECT_TRUE(Approximately(Slerp({}, AngleAxis(90, Axis::Up), 7), AngleAxis(90, Axis::Up)));
    EXPECT_EQ(Normalized(Vector3(1e-6F)), Vector3(0));
}

TEST(Scalars, RoundHalvesToEvenAndSaturate) {
    EXPECT_EQ(RoundToInt(2.5F), 2);
    EXPECT_EQ(RoundToInt(3.5F), 4);
    EXPECT_EQ(RoundToInt(INFINITY), std::numeric_limits<int>::max());
    EXPECT_EQ(FloorToInt(NAN), 0);
}

TEST(Rays, MeetBoxesAndPlanes) {
    const Bounds box{{0, 0, 5}, Vector3(1)};
    EXPECT_EQ(box.IntersectRay({Vector3(0), Axis::Forward}), 4);
    EXPECT_FALSE(box.IntersectRay({Vector3(0), -Axis::Forward}));
    EXPECT_FALSE(box.IntersectRay({{2, 0, 0}, Axis::Forward}));

    float distance = 0;
    EXPECT_FALSE(Plane(Axis::Up, {0, -3, 0}).Raycast({Vector3(0), Axis::Up}, distance));
    EXPECT_EQ(distance, -3);
}

TEST(Colors, ReadAndPrintHex) {
    EXPECT_EQ(ToHexRgba(ParseHexColor("#d9a441").value()), "D9A441FF");
    EXPECT_EQ(ToHexRgba(ParseHexColor("#f008").value()), "FF000088");
    for (const char* text : {"", "#", "d9a441", "#12345", "#12345g", "#-12345"})
        EXPECT_FALSE(ParseHexColor(text)) << text;
}

TEST(Curves, RunThroughTheirKeysAndHoldBeyond) {
    const AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 30);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5F), 15);
    EXPECT_EQ(line.Evaluate(0), 10);
    EXPECT_EQ(line.Evaluate(9), 30);
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Easing>>([](auto easing) {
        EXPECT_EQ(Ease(easing.value, 0), 0) << easing.name;
        EXPECT_EQ(Ease(easing.value, 1), 1) << easing.name;
    });
}

}  // namespace
}  // namespace kvr::engine
