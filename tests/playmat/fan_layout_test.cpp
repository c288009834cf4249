/*
 * Checks the arithmetic of a fanned hand without a scene. FanTransform turns an index and a hand
 * size into a place on an arc, symmetrical about the middle card, and PlanArrivals works out which
 * card of the old hand takes which place once new ones come in.
 */
#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "playmat/views/fan_layout.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Optional;

/// In degrees, from -180 to 180.
float turnOf(const core::LocalTransform& place) {
    const float z = ToEuler(place.rotation).z;
    // A turn of 350 becomes -10, so cards on opposite sides compare as equal amounts of opposite
    // sign.
    return z > 180 ? z - 360 : z;
}

TEST(FanLayoutTest, OneCardSitsAtTheOriginUnturned) {
    const core::LocalTransform only = FanLayout().FanTransform(0, 1);
    EXPECT_EQ(only.position, Vector3(0));
    EXPECT_TRUE(Approximately(only.rotation, Quaternion()));
    EXPECT_EQ(only.scale, Vector3(1));
}

TEST(FanLayoutTest, LaterCardsLieFurtherInFrontAndTurnTheOtherWay) {
    const FanLayout fan;
    const core::LocalTransform first = fan.FanTransform(0, 3);
    const core::LocalTransform middle = fan.FanTransform(1, 3);
    const core::LocalTransform last = fan.FanTransform(2, 3);
    // The offsets in a hand of three are -1, 0 and 1, and each whole offset is worth 0.05 in
    // depth.
    EXPECT_THAT(first.position.z, FloatNear(-0.05F, 1e-6F));
    EXPECT_EQ(middle.position, Vector3(0));
    EXPECT_THAT(last.position.z, FloatNear(0.05F, 1e-6F));
    EXPECT_LT(first.position.x, 0);
    EXPECT_GT(last.position.x, 0);
    EXPECT_LT(first.position.y, 0);
    EXPECT_THAT(last.position.y, FloatNear(first.position.y, 1e-5F));
    EXPECT_THAT(turnOf(first), FloatNear(-turnOf(last), 1e-3F));
    EXPECT_NE(turnOf(first), 0);
}

TEST(FanLayoutTest, EachCardTurnsByItsOffsetTimesTheRotationSpacingOverTheRotationRadius) {
    FanLayout fan;
    fan.rotationSpacing = 2;
    fan.rotationRadius = 8;
    struct Row {
        int index;
        int total;
        float offset;
    };
    // The offset is the index less half of the total minus one: card 2 of 4 gives 2 - 1.5 = 0.5.
    // For an offset of 1 the turn is 1 * 2 / 8 = 0.25 radians, about 14.3 degrees.
    for (const Row& row : {Row{0, 3, -1}, Row{2, 3, 1}, Row{0, 4, -1.5F}, Row{2, 4, 0.5F}, Row{0, 1, 0}}) {
        // About the back axis: a card right of the middle turns clockwise, as seen from the front.
        const float degrees = -row.offset * 2 / 8 * 180 / std::numbers::pi_v<float>;
        EXPECT_THAT(turnOf(fan.FanTransform(row.index, row.total)), FloatNear(degrees, 1e-3F))
            << row.index << " of " << row.total;
    }
}

TEST(FanLayoutTest, TheSpacingShrinksOncePastTheMaximumWidth) {
    const FanLayout fan;
    // On an arc of radius 10, neighbours a spacing s apart differ by s / 10 radians.
    const auto spacing = [&](int total) {
        // Undoes x = 10 * sin(angle) to get the angle; the difference of two neighbours times the
        // radius is the spacing along the arc.
        const float a = std::asin(fan.FanTransform(0, total).position.x / 10);
        const float b = std::asin(fan.FanTransform(1, total).position.x / 10);
        return (b - a) * 10;
    };
    EXPECT_THAT(spacing(15), FloatNear(1, 1e-4F));
    // Both hands come to the same width: 15 * 1 and 20 * 0.75 are 15.
    EXPECT_THAT(spacing(20), FloatNear(0.75F, 1e-4F));
}

// A place in the result holds the index of the old card that lands there, or nothing where an
// arriving card goes. Old card 1 thus moves from place 1 to place 3.
TEST(FanLayoutTest, ArrivingCardsOpenTheirGapAndTheOthersMoveOn) {
    // Two cards into slots 1 and 2 of a hand of three.
    EXPECT_THAT(PlanArrivals(3, {1, 2}, 5),
                ElementsAre(Optional(0u), std::nullopt, std::nullopt, Optional(1u), Optional(2u)));
    // A slot past the hand's end pads it.
    EXPECT_THAT(PlanArrivals(1, {3}, 4), ElementsAre(Optional(0u), std::nullopt, std::nullopt, std::nullopt));
}

TEST(FanLayoutTest, ASlotOutsideTheHandMeansItsEnd) {
    // The new hand has places 0 to 2, and none of these slots is among them, so the arrival takes
    // place 2 and nothing is padded.
    for (const int slot : {-1, INT_MAX, 6}) {
        EXPECT_THAT(PlanArrivals(2, {slot}, 3), ElementsAre(Optional(0u), Optional(1u), std::nullopt)) << slot;
    }
}

}  // namespace
}  // namespace kvr::playmat
