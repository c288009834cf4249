/*
 * Lays out the prompt bar, the closing dialogs and the hand at several screen sizes and measures
 * where they land. The fixture sets the display's size and density, deals a board and keeps the
 * executor that plays the dialogs' commands. Each test then shows something, steps the clock on
 * and compares screen rectangles found by object path. Where a state is worth seeing, it is also
 * offered as a screenshot named after the screen.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "commands/runners/command_executor.h"
#include "core/services/finder.h"
#include "engine/canvas/graphics/rich_label.h"
#include "playmat/camera/environment_camera.h"
#include "playmat/exit/match_exit.h"
#include "playmat/hud/prompt_renderer.h"
#include "support/engine/screenshots.h"
#include "support/playmat/board_test.h"
#include "support/playmat/screens.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

/// The prompt bar, the dialogs that end or hand over a match and the camera's zoom limits, at a phone's size and two
/// desktop sizes: each lies on the screen, and what a finger taps is at least 9 mm tall.
class HudPicturesTest : public PlaymatBoardTest, public ::testing::WithParamInterface<PlaymatScreen> {
protected:
    HudPicturesTest() {
        // The display is set before the board is dealt, so that the layout and the measurements
        // start from this screen's size and density.
        device->display.size = GetParam().size;
        device->display.dpi = GetParam().dpi;
        // Any value of the variable opens the window, even an empty one, since just a null result
        // counts as unset.
        if (std::getenv("NECTRA_SCREENSHOTS")) OpenOffscreenWindow(GetParam().size);
        DealBoard(5, 2);
        StepFor(1.1F);
        executor = commands::CommandExecutor::Find();
    }

    // With `touched` the result is the area a finger can hit. Overlap and minimum size are
    // measured on that area, the fit on the screen without it.
    static Rect onScreen(std::string_view path, bool touched = false) { return ScreenRectOf(ObjectAt(path), touched); }
    void expectOnScreen(std::string_view path) const {
        EXPECT_TRUE(GetParam().Holds(onScreen(path))) << path << " lies off the screen";
    }
    // The limit holds for width as well as height. It applies to the touch area, so a button drawn
    // smaller than 9 mm passes if its touch area is large enough.
    void expectTappable(std::string_view path) const {
        expectOnScreen(path);
        const float nineMillimetres = GetParam().NineMillimetres();
        const Rect touched = onScreen(path, true);
        EXPECT_GE(touched.Size().y, nineMillimetres) << path;
        EXPECT_GE(touched.Size().x, nineMillimetres) << path;
    }
    /// Apart on the screen, and where a finger touches.
    static void expectApart(std::string_view one, std::string_view other) {
        EXPECT_FALSE(onScreen(one, true).Overlaps(onScreen(other, true))) << one << " and " << other;
    }
    void look(const std::string& what) const { OfferScreenshot(std::string("hud_") + GetParam().name + "_" + what); }

    Ref<commands::CommandExecutor> executor;
};

TEST_P(HudPicturesTest, ThePromptBarAndItsButtonsFitTheScreen) {
    Build(R"({"use": "playmat/prompt"})");
    Step();
    const auto prompt = core::Finder::FindOrThrow<PromptRenderer>();
    prompt->Show("Choose a card from the market to buy, or pass.", "Buy", "Pass");
    StepFor(1);
    expectOnScreen("PromptLayer/PromptBar");
    expectTappable("PromptLayer/PromptBar/Buttons/Ok");
    expectTappable("PromptLayer/PromptBar/Buttons/Cancel");
    expectApart("PromptLayer/PromptBar/Buttons/Ok", "PromptLayer/PromptBar/Buttons/Cancel");
    expectApart("PromptLayer/PromptBar/PromptText", "PromptLayer/PromptBar/Buttons");
    EXPECT_EQ(prompt->promptText->Text(), "Choose a card from the market to buy, or pass.");
    EXPECT_LE(prompt->promptText->LineCount(), 2);
    // The hint's own text, not its key.
    EXPECT_EQ(At<RichLabel>("Hud/Hint")->Text(), "Tap a card to choose it, hold it to read it.");
    look("prompt");

    // A word too long for a button shrinks, and keeps clear of the button's rounded ends.
    prompt->Show("Choose a card from the market to buy, or pass.", "Acknowledged", "Relinquishing");
    StepFor(1);
    for (const char* button : {"Ok", "Cancel"}) {
        // The face is taken in the button's local units rather than in screen pixels, to be
        // comparable with the text's rendered size.
        const Rect face = ObjectAt(std::string("PromptLayer/PromptBar/Buttons/") + button).rectTransform().LocalRect();
        const auto words =
            At<RichLabel>(std::string("PromptLayer/PromptBar/Buttons/") + button + "/" + button + "Text");
        // The comparison is strict: if the words fitted at full size, the margin check below would
        // say nothing about shrinking.
        EXPECT_LT(words->RenderedFontSize(), words->fontSize) << button;
        // Half the width left over is the margin on each side. On a face 300 wide and 90 high,
        // words 200 wide leave 50, which passes the limit of 30, while words 250 wide leave 25 and
        // fail.
        EXPECT_GE((face.width - words->RenderedSize().x) / 2, face.height / 3) << button;
    }
    look("prompt_long_words");
}

TEST_P(HudPicturesTest, TheDialogsThatEndOrHandOverAMatchFitTheScreen) {
    executor->Execute(At<ResignDialogRenderer>("Exits/ResignDialog")->Show());
    StepFor(1);
    for (const char* button : {"Exits/ResignDialog/Content/Panel/Resign", "Exits/ResignDialog/Content/Panel/Cancel"})
        expectTappable(button);
    expectApart("Exits/ResignDialog/Content/Panel/Resign", "Exits/ResignDialog/Content/Panel/Cancel");
    expectOnScreen("Exits/ResignDialog/Content/Panel");
    look("resign");
    // Closed and given a second to go, so that the next dialog is measured and pictured without
    // this one.
    At<ResignDialogRenderer>("Exits/ResignDialog")->Hide();
    StepFor(1);

    const auto resigned = At<HasResignedDialogRenderer>("Exits/ResignedDialog");
    // The texts are filled in before the dialog shows. A long double name, a signed change and a
    // four-digit score give the labels something wide to hold.
    resigned->EloChanges("Wrenna Blackwood-Halloran", -12, 1488);
    executor->Execute(resigned->Show());
    StepFor(1);
    expectTappable("Exits/ResignedDialog/Content/Menus");
    // The labels are checked against the button's touch area, because a label reaching into it
    // would lie where a tap leaves the dialog.
    for (const char* label : {"Name", "ChangeCaption", "Change", "ScoreCaption", "Score"}) {
        expectApart(std::string("Exits/ResignedDialog/Content/") + label, "Exits/ResignedDialog/Content/Menus");
    }
    expectApart("Exits/ResignedDialog/Content/Change", "Exits/ResignedDialog/Content/Score");
    expectApart("Exits/ResignedDialog/Content/Name", "Exits/ResignedDialog/Content/ChangeCaption");
    expectApart("Exits/ResignedDialog/Content/ChangeCaption", "Exits/ResignedDialog/Content/Change");
    look("resigned");
    resigned->Hide();
    StepFor(1);

    const auto handOver = At<PassAndPlayDialogRenderer>("Exits/HandOver");
    executor->Execute(handOver->Show("Tobin", core::AccountID::New()));
    StepFor(1);
    expectOnScreen("Exits/HandOver/Content/Whose");
    expectApart("Exits/HandOver/Content/Caption", "Exits/HandOver/Content/Whose");
    EXPECT_EQ(handOver->text->LineCount(), 1);
    look("hand_over");
}

TEST_P(HudPicturesTest, TheHandStaysOnTheScreenAtBothZoomLimits) {
    const auto camera = core::Finder::FindOrThrow<EnvironmentCameraManager>();
    const Vector2 screen(GetParam().size);
    for (const float notches : {1.0F, -1.0F}) {
        // The second pass starts from the close limit the first one reached, so its sixty notches
        // have to cross the whole zoom range, not just half of it.
        for (int i = 0; i < 60; ++i) camera->HandleScroll(notches);
        StepFor(1);
        // Close up the middle of the table stays in view; from afar the whole hand does too.
        for (const int number : notches > 0 ? std::vector{30, 31} : std::vector{10, 12, 14, 30, 31}) {
            const Vector2 at = ScreenPointOf(number);
            // Tests one point per card, not the card's full outline, and a point exactly on the
            // screen's edge counts as outside.
            EXPECT_TRUE(at.x > 0 && at.x < screen.x && at.y > 0 && at.y < screen.y) << number << " at " << notches;
        }
        look(notches > 0 ? "zoom_max" : "zoom_min");
    }
}

// The screen's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores. The screenshot names use it too.
INSTANTIATE_TEST_SUITE_P(Screens, HudPicturesTest, ::testing::ValuesIn(PlaymatScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvr::playmat
