/*
 * Loads the playmat scene at each of the screens in PlaymatScreens, brings up its overlays and
 * measures the pixel rectangles they end up with. The fixture sets the display and the texts
 * before it loads the scene, since the layout depends on both. The test then shows the speech
 * alone, hides it, and puts the pop-up, arrow and ring up together for a second round of checks.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "playmat/cutscenes/convo.h"
#include "playmat/cutscenes/cutscene.h"
#include "playmat/timers/turn_timers.h"
#include "playmat/tutorial/canvas_arrow.h"
#include "playmat/tutorial/tutorial_renderer.h"
#include "support/engine/screenshots.h"
#include "support/playmat/playmat_test.h"
#include "support/playmat/screens.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

/// The speech bubble, the tutorial's pop-up and arrow, and the turn ring at a phone's size and two desktop sizes:
/// each lies on the screen, and what a finger taps is at least 9 mm tall.
class PicturesTest : public PlaymatTest, public ::testing::WithParamInterface<PlaymatScreen> {
protected:
    PicturesTest() {
        device->display.size = GetParam().size;
        device->display.dpi = GetParam().dpi;
        // Setting the variable is enough, whatever its value: getenv returns null only when it is
        // absent. Without it no offscreen window is opened.
        if (std::getenv("NECTRA_SCREENSHOTS")) OpenOffscreenWindow(GetParam().size);
        core::L::Localizer().SetPairs(
            {{"playmat.talk.welcome", "Welcome to the <b>table</b>. Each turn you draw, play and buy."},
             {"playmat.talk.piles", "Three piles."},
             {"playmat.talk.reply", "Ready."},
             {"playmat.lesson", "Drag a <b>card</b> from your hand onto the market to buy it."}});
        LoadScene();
    }

    /// The screen pixels that the object's rectangle covers.
    static Rect onScreen(std::string_view path) { return ScreenRectOf(ObjectAt(path)); }
    // The limits are inclusive, so a rectangle flush with an edge passes. EXPECT rather than
    // ASSERT lets one run report every side that sticks out.
    void expectOnScreen(std::string_view path) const {
        const Rect area = onScreen(path);
        const Vector2 screen(GetParam().size);
        EXPECT_GE(area.Min().x, 0) << path;
        EXPECT_GE(area.Min().y, 0) << path;
        EXPECT_LE(area.Max().x, screen.x) << path;
        EXPECT_LE(area.Max().y, screen.y) << path;
    }
    void expectTappable(std::string_view path) const {
        EXPECT_GE(onScreen(path).Size().y, GetParam().NineMillimetres()) << path;
    }
    void look(const std::string& what) const {
        OfferScreenshot(std::string("playmat_") + GetParam().name + "_" + what);
    }
};

TEST_P(PicturesTest, SpeechPopupArrowAndRingFitTheScreen) {
    const Ref<ConvoRenderer> speech = core::Finder::FindOrThrow<ConvoRenderer>();
    commands::CommandUtil::Execute(core::Finder::FindOrThrow<CutSceneManager>()->PlayCutScene("talk", nullptr));
    // The text appears bit by bit, so the bubble is measured only once the last character shows.
    // The assertion stops the test if that never happens, as a half-shown text would prove nothing
    // about the line count.
    ASSERT_TRUE(StepUntil([&] { return speech->ShownCharacters() == speech->label->CharacterCount(); }, 5));
    StepFor(0.5F);
    expectOnScreen("SpeechLayer/Speech/Bubble");
    expectTappable("SpeechLayer/Speech/Bubble");
    expectOnScreen("SpeechLayer/Speech/Portraits");
    EXPECT_LE(speech->label->LineCount(), 3);
    look("speech");
    Start(speech->HideConvo());
    StepFor(1);

    const Ref<TutorialRenderer> popup = core::Finder::FindOrThrow<TutorialRenderer>();
    Start(popup->Show(core::L::LT("playmat.lesson"), "Hint", true));
    const Ref<CanvasArrow> arrow = At<CanvasArrow>("TutorialLayer/Pointer");
    const Vector2 screen(GetParam().size);
    // Both ends are fractions of the screen: at 1000 by 500 pixels the arrow runs from (300, 175)
    // to (620, 275).
    arrow->Show(screen * Vector2{0.3F, 0.35F}, screen * Vector2{0.62F, 0.55F}, true);
    const Ref<AnimateTimer> ring = At<AnimateTimer>("TimerLayer/Timers/TurnRing");
    // The start lies 22 seconds in the past, so the ring is not pictured at zero elapsed time.
    ring->StartTimer(std::nullopt, 30, Time::UtcMilliseconds() - 22'000);
    StepFor(1);
    expectOnScreen("TutorialLayer/Tutorial/Wide/Panel");
    expectOnScreen("TimerLayer/Timers/TurnRing");
    expectOnScreen("TutorialLayer/Pointer/Root/Reticle");
    EXPECT_LE(popup->widePromptText->LineCount(), 3);
    look("popup_arrow_ring");
}

// The lambda turns the screen's name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, PicturesTest, ::testing::ValuesIn(PlaymatScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvr::playmat
