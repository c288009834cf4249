/*
 * Plays one sequence on a lit table and checks it first in mid-flight, then at rest. The fixture
 * connects the board, opens an offscreen window and supplies the paths; the test builds two piles,
 * sends the messages and steps partway. View positions are projected into the screenshot, so the
 * drawn picture is held against where the views stand, and the settled board is then compared with
 * the mirror.
 */
#include <gmock/gmock.h>

#include "boardview/paths/path_zindle.h"
#include "engine/assets/scenes.h"
#include "engine/drawing/camera.h"
#include "support/boardview/lit_board.h"
#include "support/boardview/sequence_board_test.h"
#include "support/engine/screenshots.h"

namespace kvr::boardview {
namespace {

using namespace kvr::testing;
using engine::Color32;
using engine::Vector3;

// Sums the red, green and blue differences and ignores alpha: (200, 10, 10) against (180, 20, 40)
// gives 20 + 10 + 30 = 60, which just fails the checks for more than 60.
int difference(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

/// A lit table in perspective: a stepped pile, a slotted pile whose slots follow its count, and a card in flight
/// between them on an arc, while a newly introduced card waits unseen for its own move.
class BoardPictureTest : public SequenceBoardTest {
public:
    BoardPictureTest() {
        Connect();
        OpenOffscreenWindow({1280, 720});
        LightTheBoard(*this);
        const auto provider = NewObject("Paths")->AddComponent<ArcAndSlide>();
        provider->arc = ArcPath(*this, true, 1.5F);
        provider->slide = ArcPath(*this, true, 0.3F, 1, 0);
        views->pathGroup = provider;
    }

    // The point goes through the main camera as it stands now, so the camera must not move between
    // the screenshot and this call.
    Color32 at(const engine::Picture& screen, Vector3 point) const {
        return PixelAt(screen, engine::Camera::Main()->WorldToScreenPoint(point));
    }
};

TEST_F(BoardPictureTest, ACardFliesAboveTheTableBetweenASteppedPileAndItsSlots) {
    const auto deck = Pile(1, {10, 11, 12, 13, 14, 15}, 0.45F);
    deck->transform().SetPosition({-4.5F, 0.02F, -1.5F});
    const auto row = Slotted(2, {20, 21}, 4, {3}, 1);
    row->transform().SetPosition({1, 0.02F, -0.5F});
    Step();

    Receive({Start(1, "Deal"), In(1, Moved(15, 2, -1)), In(1, Added(30, 1)), In(1, Introduced(30)),
             In(1, Moved(30, 2, -1)), Stop(1)});
    ASSERT_TRUE(StepUntil([] { return !engine::Scenes::FindComponents<PathZindle>().empty(); }, 2));
    StepFor(0.6F);

    const auto flying = views->ViewFor(Id(15)).As<UnitView>();
    const auto waiting = views->ViewFor(Id(30)).As<UnitView>();
    const Vector3 high = flying->transform().Position();
    EXPECT_GT(high.y, 0.6F) << "above the table";
    EXPECT_GT(high.x, deck->transform().Position().x + 1);
    EXPECT_LT(high.x, row->transform().Position().x + 3);
    EXPECT_FALSE(waiting->sceneObject().ActiveInHierarchy()) << "unseen before its move";

    OfferScreenshot("board_in_flight");
    const engine::Picture screen = TakeScreenshot();
    const Color32 table = at(screen, {0, 0, -3.5F});
    EXPECT_GT(difference(at(screen, high), table), 60) << "the flying card is drawn";
    // Cards 15 and 30 are left out: one is in the air, the other still inactive.
    for (const int card : {10, 12, 14, 20, 21}) {
        const Vector3 place = views->ViewFor(Id(card))->transform().Position();
        EXPECT_GT(difference(at(screen, place), table), 60) << "card " << card << " lies where it is drawn";
    }

    ASSERT_TRUE(StepUntilSettled());
    OfferScreenshot("board_at_rest");
    // Position -1 appends, so 15 and then 30 follow the row's own 20 and 21.
    EXPECT_THAT(Children(2), ::testing::ElementsAre(20, 21, 15, 30));
    EXPECT_THAT(Disagreements(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace kvr::boardview
