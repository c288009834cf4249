/*
 * Deals a hand and two more cards' worth of board setup at each size in PlaymatScreens, then
 * checks in screen pixels that fanned cards, enlarged cards and a drag's target stay reachable.
 * Display size and dpi are set in the constructor, before a test deals, and a test deals before it
 * asks for any card's point. Pictures are offered along the way under names such as
 * board_<screen>_fan_5, so one run covers both the numbers and the look.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "playmat/views/detail_views.h"
#include "support/engine/screenshots.h"
#include "support/playmat/board_test.h"
#include "support/playmat/screens.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

/// The board, a detail view near each edge and a drag over a target, at a phone's size and two desktop sizes: what
/// the pointer shows lies on the screen.
class BoardPicturesTest : public PlaymatBoardTest, public ::testing::WithParamInterface<PlaymatScreen> {
protected:
    BoardPicturesTest() {
        device->display.size = GetParam().size;
        device->display.dpi = GetParam().dpi;
        // The variable's mere presence counts: set to an empty value, it still opens the window.
        if (std::getenv("NECTRA_SCREENSHOTS")) OpenOffscreenWindow(GetParam().size);
    }
    void deal(int handCount) {
        DealBoard(handCount, 2);
        StepFor(1.1F);
    }
    void expectOnScreen(int number) const {
        const Vector2 at = ScreenPointOf(number);
        const Vector2 screen(GetParam().size);
        EXPECT_TRUE(at.x > 0 && at.x < screen.x && at.y > 0 && at.y < screen.y) << number;
    }
    void look(const std::string& what) const { OfferScreenshot(std::string("board_") + GetParam().name + "_" + what); }
    // Arrives from six pixels to the right, so the pointer really moves even when it already stood
    // at the point, then rests there for 1.2 seconds.
    void rest(Vector2 at) {
        user.MoveMouse(at + Vector2(6, 0));
        user.MoveMouse(at);
        StepFor(1.2F);
    }
    /// The enlarged card's middle on the screen.
    Vector2 cardOnScreen() const {
        // The card is projected by the camera among its own parents, which need not be the one
        // that shows the board.
        const auto details = At<GrytInstantiator>("Board/Details/Card");
        const auto camera = details->sceneObject().GetComponentInParent<Camera>();
        return Vector2(camera->WorldToScreenPoint(details->UnitInstance()->transform().Position()));
    }
};

TEST_P(BoardPicturesTest, AFanOfTwentyStaysOnTheScreen) {
    deal(20);
    for (const int number : {10, 29}) expectOnScreen(number);
    look("fan_20");
}

TEST_P(BoardPicturesTest, DetailViewsAndADragStayOnTheScreen) {
    deal(5);
    look("fan_5");
    const Vector2 screen(GetParam().size);
    // The ends of the hand: five numbers from 10 run to 14, as twenty run to 29 in the test above.
    for (const int number : {10, 14}) {
        rest(ScreenPointOf(number));
        const Vector2 card = cardOnScreen();
        EXPECT_GT(card.x, 0) << number;
        EXPECT_LT(card.x, screen.x) << number;
        EXPECT_GT(card.y, 0) << number;
        EXPECT_LT(card.y, screen.y) << number;
        look("detail_" + std::to_string(number));
        user.MoveMouse(BareTable());
        Step(3);
    }
    pointer->EnableClickAndDrag(std::vector{Id(12)});
    monitor->SetValidTargets(std::make_shared<std::vector<core::EntityID>>(std::vector{Id(30)}));
    user.MoveMouse(ScreenPointOf(12));
    user.MouseDown();
    // Eight equal steps; at the eighth the weight is 1, so the pointer ends on card 30 wherever
    // card 12 has gone meanwhile.
    for (int step = 1; step <= 8; ++step) user.MoveMouse(Lerp(ScreenPointOf(12), ScreenPointOf(30), step / 8.0F));
    EXPECT_EQ(monitor->DropTarget(), Id(30));
    look("drag");
    user.MouseUp();
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardPicturesTest, ::testing::ValuesIn(PlaymatScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvr::playmat
