/*
 * Checks that a fan container asks for its cards to lie where FanLayout puts them, for the hand's
 * size at that moment. A move reaches it in two calls: one before the cards arrive, which opens a
 * gap for the new size, and one after cards have left, which closes it. The tests compare the
 * requested places, not where the cards are while they travel.
 */
#include <gmock/gmock.h>

#include "boardview/containers/move_context.h"
#include "playmat/register_types.h"
#include "playmat/views/fan_view.h"
#include "support/boardview/board_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

class FanViewTest : public BoardTest {
protected:
    FanViewTest() {
        playmat::RegisterTypes();
        const data::EntityPtr hand = AddEntity(1);
        for (int i = 0; i < 3; ++i) AddEntity(10 + i, 1);
        // The hand's three cards exist before the container is added, and the step after it lets
        // the fan take them up as views.
        fan = AddContainer<FanView>(hand);
        Step();
    }

    // Both lookups are used unchecked, so the index has to be below the view count.
    core::LocalTransform requestOf(int index) const { return fan->GetUnitPositionFor(*fan->Views()[index])->Position; }

    Ref<FanView> fan;
};

TEST_F(FanViewTest, TheCardsOfAHandLieOnTheFanOfItsSize) {
    const FanLayout layout;
    ASSERT_EQ(fan->ViewCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(requestOf(i).Approximately(layout.FanTransform(i, 3))) << i;

    boardview::MoveContext context;
    // Asks for the first and last places of a hand of five while the fan holds three: the answer
    // follows the context's size, not the present count.
    context.slots = {0, 4};
    context.newSize = 5;
    // The caller sizes this, one place for each slot, and places[1] answers slot 4.
    std::vector<core::LocalTransform> places(2);
    fan->GetPositionsFor(context, places);
    EXPECT_TRUE(places[1].Approximately(layout.FanTransform(4, 5)));
}

TEST_F(FanViewTest, ArrivalsOpenAGapAndAMoveWithinTheFanMovesNothingElse) {
    // A copy, so the cards can still be named by their old order whatever the fan does with its
    // own list.
    const std::vector<Ref<boardview::UnitView>> before = fan->Views();
    const data::EntityPtr other = AddEntity(2);
    AddEntity(20, 2);
    AddEntity(21, 2);
    const auto pile = AddContainer(other);
    Step();
    auto arriving = std::make_shared<boardview::MoveContext>(pile->Views(), std::vector{1, 2}, pile, fan);
    // Three cards and two arrivals.
    arriving->newSize = 5;
    const RoutineHandle opening = Start(fan->OnPrepareToReceiveEntities(arriving));
    ASSERT_TRUE(StepUntil([&] { return opening->IsDone(); }, 5));
    const FanLayout layout;
    // The arrivals take slots 1 and 2 of five, so the old cards 0, 1 and 2 ask for places 0, 3 and
    // 4.
    EXPECT_TRUE(fan->GetUnitPositionFor(*before[0])->Position.Approximately(layout.FanTransform(0, 5)));
    EXPECT_TRUE(fan->GetUnitPositionFor(*before[1])->Position.Approximately(layout.FanTransform(3, 5)));
    EXPECT_TRUE(fan->GetUnitPositionFor(*before[2])->Position.Approximately(layout.FanTransform(4, 5)));

    // Within the fan, nothing moves before or after.
    const std::vector resting{requestOf(0), requestOf(1), requestOf(2)};
    auto within = std::make_shared<boardview::MoveContext>(std::vector{before[0]}, std::vector{2}, fan, fan);
    // Done without a single step: a move whose source and target are the same fan leaves at once.
    EXPECT_TRUE(Start(fan->OnPrepareToReceiveEntities(within))->IsDone());
    EXPECT_TRUE(Start(fan->OnEntitiesRemoved(within))->IsDone());
    EXPECT_EQ((std::vector{requestOf(0), requestOf(1), requestOf(2)}), resting);
}

TEST_F(FanViewTest, SlotsOutsideTheHandGoToItsEnd) {
    const data::EntityPtr other = AddEntity(2);
    AddEntity(20, 2);
    const auto pile = AddContainer(other);
    Step();
    for (const int slot : {-1, std::numeric_limits<int>::max()}) {
        auto arriving = std::make_shared<boardview::MoveContext>(pile->Views(), std::vector{slot}, pile, fan);
        // Both slots stand for the end, place 3 of four, so the cards keep their indices and only
        // shift to the wider fan.
        arriving->newSize = 4;
        const RoutineHandle opening = Start(fan->OnPrepareToReceiveEntities(arriving));
        ASSERT_TRUE(StepUntil([&] { return opening->IsDone(); }, 5));
        const FanLayout layout;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(requestOf(i).Approximately(layout.FanTransform(i, 4))) << slot;
    }
}

TEST_F(FanViewTest, ADepartureClosesItsGap) {
    const data::EntityPtr other = AddEntity(2);
    const auto pile = AddContainer(other);
    Step();
    const Ref<boardview::UnitView> leaving = fan->Views()[1];
    // The view has to be out of the fan before the call below, which lays out the cards that are
    // left.
    fan->RemoveView(*leaving);
    auto departing = std::make_shared<boardview::MoveContext>(std::vector{leaving}, std::vector{0}, fan, pile);
    const RoutineHandle closing = Start(fan->OnEntitiesRemoved(departing));
    ASSERT_TRUE(StepUntil([&] { return closing->IsDone(); }, 5));
    const FanLayout layout;
    ASSERT_EQ(fan->ViewCount(), 2);
    // The old card 2 now has index 1 of two, so the fan has both closed the gap and centred itself
    // on the smaller hand.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(requestOf(i).Approximately(layout.FanTransform(i, 2))) << i;
}

}  // namespace
}  // namespace kvr::playmat
