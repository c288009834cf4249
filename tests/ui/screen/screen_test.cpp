/*
 * Checks the screen helpers against a device whose display the tests can rewrite: safe-area
 * panels, resolution filters and switches, and cursors. A typical test sets the display, steps
 * some frames and reads what the components made of it. The last test needs no engine and instead
 * compares the documentation links with the pages in the source folder.
 */
#include <fstream>

#include "engine/device/screen.h"
#include "engine/scene/rect_transform.h"
#include "support/logged.h"
#include "support/source_folder.h"
#include "support/ui/ui_test.h"
#include "ui/screen/core_docs.h"
#include "ui/screen/cursor_manager.h"
#include "ui/screen/safe_area.h"
#include "ui/screen/screen_resolution_util.h"
#include "ui/screen/set_resolution_command.h"

namespace kvr::ui {
namespace {

using namespace engine;

using ScreenTest = testing::UiTest;
using testing::Logged::Take;

TEST_F(ScreenTest, APanelFollowsTheSafeAreaAndTheScreenSize) {
    device->display.size = {1080, 2400};
    device->display.safeArea = Rect{0, 96, 1080, 2232};
    Add<SafeAreaManager>();
    Build(R"({"RectTransform": {}, "Canvas": {}, "CanvasScaler": {"referenceResolution": [864, 1920]}, "children": [
        {"name": "Whole", "SafeAreaTransform": {}}, {"name": "Sides", "SafeAreaTransform": {"percentages": [1, 0, 1, 0]}}]})");
    Step(2);
    // The canvas scale is 1080 / 864 = 1.25, and 2400 / 1920 gives the same. The safe area starts
    // 96 pixels up, which is 96 / 1.25 = 76.8 units. Above it 2400 - 96 - 2232 = 72 pixels remain,
    // which is 57.6 units.
    EXPECT_NEAR(At<RectTransform>("Whole")->OffsetMin().y, 76.8F, 0.001F);
    EXPECT_NEAR(At<RectTransform>("Whole")->OffsetMax().y, -57.6F, 0.001F);
    EXPECT_EQ(At<RectTransform>("Sides")->SizeDelta(), Vector2(0));

    device->display.size = {1180, 2400};
    Step();
    // The safe area still ends at 1080, so 100 pixels are lost on the right. The height sets the
    // scale on this wider screen, so it stays 1.25 and the inset is 100 / 1.25 = 80 units.
    EXPECT_NEAR(At<RectTransform>("Sides")->OffsetMax().x, -80, 0.001F);

    // On a narrower screen the canvas follows the width, and here has two units to a pixel.
    device->display.size = {432, 2400};
    device->display.safeArea = Rect{0, 96, 432, 2232};
    Step();
    EXPECT_NEAR(At<RectTransform>("Whole")->OffsetMin().y, 192, 0.001F);
}

TEST_F(ScreenTest, OnlyUsualResolutionsPassTheFilter) {
    using namespace ScreenResolutionUtil;
    EXPECT_TRUE(DefaultFilter({1024, 768}) && DefaultFilter({2048, 1024}));
    // Each size fails for a different reason. 1200x600 has the same 2:1 shape as the accepted
    // 2048x1024 but is too low, 1000x720 is too narrow, and 2560x1080 is large enough but, at
    // about 2.37:1, too wide in shape.
    EXPECT_FALSE(DefaultFilter({1200, 600}) || DefaultFilter({1000, 720}) || DefaultFilter({2560, 1080}));
    device->display.resolutions = {{2560, 1080}};
    EXPECT_TRUE(DefaultFilterWithNative({2560, 1080}));

    // 1366 / 768 is about 1.7786 and 16 / 9 about 1.7778, so the comparison has to allow a small
    // tolerance.
    EXPECT_TRUE(Is16By9(1366, 768));
    device->display.size = {2048, 1536};
    EXPECT_TRUE(Is4By3() && !Is16By9());
}

struct ResizeWatcher : Component, IScreenResizeHandler {
    // Reads the width only after a wait, so the recorded value shows whether the switch really
    // held off until this routine had ended.
    Routine PreScreenResize() override {
        co_yield WaitForSeconds{0.1F};
        widths.push_back(Screen::Width());
    }
    void PostScreenResize() override { widths.push_back(Screen::Width()); }

    std::vector<int> widths;
};

TEST_F(ScreenTest, ASwitchWaitsForItsHandlersAndATinySizeBecomesNative) {
    const auto watcher = Add<ResizeWatcher>();
    EXPECT_FALSE(ScreenResolutionUtil::Apply({1280, 720}, true));
    EXPECT_TRUE(ScreenResolutionUtil::Apply({800, 600}, false));
    StepFor(0.5F);
    EXPECT_EQ(Take("800x600 which is smaller than our minimum of 1024x720"), 1);
    // The first width is still 1280, so the switch waited out the 0.1 seconds of the handler. The
    // second is the native 1920, not the 800 that was asked for. The extra parentheses keep the
    // macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ(watcher->widths, (std::vector{1280, 1920}));
    EXPECT_TRUE(Screen::IsFullScreen());

    device->profile.platform = RuntimePlatform::Android;
    EXPECT_FALSE(ScreenResolutionUtil::Apply({800, 600}, true));
}

TEST_F(ScreenTest, AnUnknownCursorChangesNothingAndHideShowsTheSystemOne) {
    const auto cursors = Build(R"({"CursorDefinition": {"Texture": "art/icons/next", "HotSpot": [3, 4]},
        "CursorManager": {"Cursors": [["grab", "."]]}})")
                             ->GetComponent<CursorManager>();
    cursors->SetCursor("grab");
    cursors->SetCursor("pinch");
    EXPECT_EQ(Take("Attempted to set cursor pinch"), 1);
    // This is still the hot spot of the grab cursor, so the unknown name did not disturb it.
    EXPECT_EQ(device->display.cursorHotSpot, Vector2Int(3, 4));

    cursors->Hide = true;
    Step();
    EXPECT_FALSE(device->display.cursorHotSpot);
}

TEST(CoreDocs, EachLinkIsAPageOfTheDocumentationAndItsAnchorAHeadingThere) {
    using namespace CoreDocs;
    for (const std::string link :
         {WIKI, LIFECYCLE, CIRCUITS, SUBPROVIDER, COLLECTIONS, TOOLTIPS, PROMPTS, ANIMPARAMS}) {
        // For a link without an anchor this is npos, and substr(0, npos) then yields the whole
        // link as the path.
        const std::size_t hash = link.find('#');
        std::ifstream page(testing::SourceFolder() / link.substr(0, hash));
        // A missing page ends the test here, since there would be no headings to search. A missing
        // anchor below lets the remaining links be checked.
        ASSERT_TRUE(page) << link;
        if (hash == std::string::npos) continue;
        bool found = false;
        for (std::string line; !found && std::getline(page, line);) {
            if (!line.starts_with("#")) continue;
            std::string anchor;
            // Rebuilds the anchor from the heading text: letters and digits in lower case, a
            // hyphen for each space or hyphen, and nothing for other characters. "## Tips &
            // Prompts" becomes "tips--prompts", with two hyphens because the spaces on both sides
            // of the dropped sign count.
            for (const char each : line.substr(line.find_first_not_of("# "))) {
                // The cast matters because char may be signed, and isalnum is undefined for
                // negative values such as the bytes of a non-ASCII letter.
                if (std::isalnum(static_cast<unsigned char>(each))) anchor += static_cast<char>(std::tolower(each));
                if (each == ' ' || each == '-') anchor += '-';
            }
            found = anchor == link.substr(hash + 1);
        }
        EXPECT_TRUE(found) << link;
    }
}

}  // namespace
}  // namespace kvr::ui
