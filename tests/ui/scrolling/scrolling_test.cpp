/*
 * Builds canvases from text descriptions and checks what surrounds a ScrollView: scrolling to an
 * item by call or by selection, hiding scrollbars, and a staggered layout. The list tests share
 * BuildList and compare the centre of a row with the centre of the view. Where they read the
 * normalized position instead, 1 is the top of the content and 0 its end.
 */
#include "engine/canvas/canvas_element.h"
#include "engine/events/event_system.h"
#include "support/ui/ui_test.h"
#include "ui/scrolling/auto_scroll_on_select.h"
#include "ui/scrolling/scroll_rect_util.h"
#include "ui/scrolling/zipper_layout.h"

namespace kvr::ui {
namespace {

using namespace engine;

class ScrollingTest : public testing::UiTest {
public:
    /// Ten rows of 100 in a view of 200; the content is exactly as wide as the view.
    Ref<ScrollView> BuildList() {
        BuildCanvas(R"([{"name": "List", "RectTransform": {"anchor": [0.5, 0.5], "sizeDelta": [300, 200]},
            "ScrollView": {"content": "Rows"}, "children": [
            {"name": "Rows", "RectTransform": {"anchor": [0.5, 1], "sizeDelta": [300, 1000]},
             "VerticalLayoutGroup": {"childForceExpandWidth": true},
             "children": [{"each": 10, "name": "Row${index}", "LayoutElement": {"minHeight": 100}, "children": [
                {"name": "Control", "Button": {}, "WuxContinueAutoScrollOnSelect": {"limitToInputModuleType": ""}}]}]}]}])");
        return At<ScrollView>("List");
    }
};

TEST_F(ScrollingTest, ScrollingCentresAnItemAsFarAsTheContentAllows) {
    const auto list = BuildList();
    // With a duration of 0 the jump is complete when the call returns, so no frame has to pass
    // before the check, and the result is false. The centre of Row4 lies 450 below the top, which
    // needs an offset of 450 - 100 = 350.
    EXPECT_FALSE(ScrollRectUtil::ScrollTo(list, *At<RectTransform>("Row4"), {}, {}, 0));
    EXPECT_LT(Distance(CentreOf("Row4"), CentreOf("List")), 0.01F);

    // Centring Row9 would need an offset of 950 - 100 = 850, but 1000 of content in a view of 200
    // can move by 800 at most. The list therefore stops at its end.
    EXPECT_TRUE(ScrollRectUtil::ScrollTo(list, *At<RectTransform>("Row9"), {}, {}, 0.25F));
    StepFor(0.5F);
    EXPECT_NEAR(list->NormalizedPosition().y, 0, 0.0001F);
}

TEST_F(ScrollingTest, ASelectedControlBringsItsRowToTheMiddleUnderTheNamedModuleOnly) {
    BuildList();
    EventSystem::Current()->SetSelected(ObjectAt("Row6/Control"));
    StepFor(0.5F);
    EXPECT_LT(Distance(CentreOf("Row6"), CentreOf("List")), 0.01F);

    At<WuxContinueAutoScrollOnSelect>("Row2/Control")->limitToInputModuleType = "Joystick";
    // Row2 could be centred, with an offset of 250 - 100 = 150. That Row6 stays in the middle is
    // thus due to the module name and not to a limit of the content.
    EventSystem::Current()->SetSelected(ObjectAt("Row2/Control"));
    StepFor(0.5F);
    EXPECT_LT(Distance(CentreOf("Row6"), CentreOf("List")), 0.01F);
}

TEST_F(ScrollingTest, AControlThatMustBeOnScreenScrollsOnlyFromInsideTheView) {
    const auto list = BuildList();
    // Set on every control, so that both selections below are held to the same condition.
    for (const auto& each : list->sceneObject().GetComponentsInChildren<WuxContinueAutoScrollOnSelect>())
        each->RequireOnScreen(true);
    // At the top the view covers 0 to 200, while Row6 lies at 600 to 700.
    EventSystem::Current()->SetSelected(ObjectAt("Row6/Control"));
    StepFor(0.5F);
    EXPECT_FLOAT_EQ(list->NormalizedPosition().y, 1) << "out of sight";

    // Row1 lies at 100 to 200, just inside the view, and can be centred with an offset of 50. Row0
    // would not do, as its centre at 50 cannot reach the middle.
    EventSystem::Current()->SetSelected(ObjectAt("Row1/Control"));
    StepFor(0.5F);
    EXPECT_LT(Distance(CentreOf("Row1"), CentreOf("List")), 0.01F);
}

TEST_F(ScrollingTest, EachBarShowsOnlyWhileTheContentOverflowsOnItsAxis) {
    BuildCanvas(R"([{"name": "List", "RectTransform": {"anchor": [0.5, 0.5], "sizeDelta": [300, 200]},
        "ScrollView": {"content": "Page", "horizontalScrollbar": "Across", "verticalScrollbar": "Down"},
        "ScrollbarAutoHider": {}, "children": [
        {"name": "Page", "RectTransform": {"anchor": [0.5, 1], "sizeDelta": [300, 1000]}},
        {"name": "Across", "RectTransform": {}, "Scrollbar": {}},
        {"name": "Down", "RectTransform": {}, "Scrollbar": {"direction": "BottomToTop"}}]}])");
    const auto list = At<ScrollView>("List");
    // Gives the state of the bar across first and of the bar down second.
    const auto shown = [&] {
        return std::pair(list->horizontalScrollbar->sceneObject().ActiveSelf(),
                         list->verticalScrollbar->sceneObject().ActiveSelf());
    };
    Step();
    EXPECT_EQ(shown(), std::pair(false, true)) << "a page exactly as wide as the view needs no bar across";
    // One unit wider than the view and exactly as tall, which swaps the axis that overflows.
    At<RectTransform>("Page")->SetSizeDelta({301, 200});
    Step();
    EXPECT_EQ(shown(), std::pair(true, false)) << "nor one exactly as tall";
}

TEST_F(ScrollingTest, AZipperRaisesEveryOtherChild) {
    BuildCanvas(R"([{"name": "Zipper", "ZipperLayout": {"staggerSize": [10, 5]}, "children": [
        {"each": 3, "name": "Tooth${index}", "RectTransform": {"anchor": [0, 1]}, "LayoutElement": {"preferredWidth": 50}}]},
        {"name": "Empty", "ZipperLayout": {"staggerSize": [10, 5]}}])");
    // Three teeth of 50 and the two gaps of 10 between them make 170.
    EXPECT_EQ(LayoutSizesOf(*At<RectTransform>("Zipper"), 0).preferred, 170);
    EXPECT_EQ(At<ZipperLayout>("Empty")->Sizes(0).preferred, 0) << "no gap without teeth";
    // Two rows of teeth 100 high with the stagger of 5 between them make 205.
    EXPECT_EQ(LayoutSizesOf(*At<RectTransform>("Zipper"), 1).preferred, 205);
    // The second tooth starts after one width and one gap, 50 + 10 = 60, and is raised by a
    // tooth's height and the stagger, 100 + 5 = 105. The third is back on the base line at 2 * 60
    // = 120.
    EXPECT_EQ(At<RectTransform>("Tooth1")->AnchoredPosition(), Vector2(60, 105));
    EXPECT_EQ(At<RectTransform>("Tooth2")->AnchoredPosition(), Vector2(120, 0));
}

}  // namespace
}  // namespace kvr::ui
