/*
 * Builds canvases from JSON, steps the engine and compares where the rectangles come to stand.
 * show() builds a tree under root and steps once, so a test reads a finished layout; after a later
 * write that moves something it steps again before it reads. onScreen() gives pixels from the
 * lower left, on a screen of 1280 x 720 unless the test sets another. CountingColumn and
 * SizeWatcher record from within what the final rectangles cannot tell: how often a layout ran and
 * which sizes it passed through.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/canvas/layout/grid_layout_group.h"
#include "engine/canvas/layout/layout_element.h"
#include "engine/canvas/layout/linear_layout_group.h"
#include "engine/scene/world.h"
#include "engine/types/type_registry.h"
#include "support/engine_test.h"

namespace kvr::engine {

// GoogleTest finds this by argument-dependent lookup when an expectation on a Rect fails, which is
// why it stands outside the anonymous namespace.
void PrintTo(const Rect& rect, std::ostream* out) {
    *out << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height;
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A column that counts the layout passes that reach it.
class CountingColumn : public VerticalLayoutGroup {
public:
    static void Describe(Type<CountingColumn>& type) { type.Base<LinearLayoutGroup>(); }
    void SetLayoutVertical() override {
        ++passes;
        VerticalLayoutGroup::SetLayoutVertical();
    }

    int passes = 0;
};

/// Notes each size that its rectangle takes.
class SizeWatcher : public Component {
public:
    static void Describe(Type<SizeWatcher>& type) { type.Base<Component>(); }
    // Reads the size inside the callback, so one that holds for a moment in mid-layout is recorded
    // as well as the last.
    void OnRectSizeChanged() override { sizes.push_back(rectTransform().LocalRect().Size()); }

    std::vector<Vector2> sizes;
};

class Layout : public kvr::testing::EngineTest {
public:
    // Both types must be registered before a Build whose JSON names them as components.
    Layout() {
        Types::Register<CountingColumn>();
        Types::Register<SizeWatcher>();
    }

    /// An overlay with one unit to the pixel.
    void show(const std::string& children) {
        // The children come as the inside of a JSON array, joined by commas; the brackets are
        // added here.
        root = Build(R"({"RectTransform": {}, "Canvas": {}, "children": [)" + children + "]}");
        Step();
    }

    RectTransform& find(const std::string& path) { return root->transform().Find(path)->rectTransform(); }

    Rect onScreen(const std::string& path) {
        // Corners 0 and 2 are the lower left and the upper right. Rounding to whole pixels lets
        // the tests compare for equality in spite of floating-point error.
        const auto corners = find(path).WorldCorners();
        return Rect::FromMinMax(glm::round(corners[0]), glm::round(corners[2]));
    }

    std::vector<std::string> hitsAt(Vector2 point) {
        std::vector<std::string> names;
        for (const Ref<Graphic>& graphic : root->GetComponent<Canvas>()->GraphicsAt(point))
            names.push_back(graphic->Name());
        return names;
    }

    Ref<SceneObject> root;
};

TEST_F(Layout, TheScalerKeepsTheReferenceResolutionInViewAsTheScreenChanges) {
    root = Build(R"({"RectTransform": {}, "Canvas": {}, "CanvasScaler": {}, "children": [{"name": "All"}]})");
    // The screen is divided by the smaller of its two ratios to 1920 x 1080. For 2048 x 1536 these
    // are 1.067 and 1.422, so the width stays 1920 and the height grows to 1440. At 2340 x 1080
    // the height is the side that stays.
    const std::pair<Vector2Int, Vector2> cases[] = {
        {{1280, 720}, {1920, 1080}}, {{2340, 1080}, {2340, 1080}}, {{2048, 1536}, {1920, 1440}}};
    for (const auto& [screen, units] : cases) {
        device->display.size = screen;
        Step();
        EXPECT_LT(Distance(root->rectTransform().SizeDelta(), units), 0.01F);
        EXPECT_EQ(onScreen("All"), Rect::FromMinMax(Vector2(0), screen));
    }
}

TEST_F(Layout, ARowGivesMinimumThenPreferredThenFlexibleRoom) {
    // Off, Free and Plain each bring a minimum of 500 that would burst the row if it counted. One
    // is inactive, one ignores layout, and one has a plain Transform, which also keeps the Inner
    // below it out.
    show(R"({"name": "Row", "RectTransform": {"anchor": [0, 0], "sizeDelta": [430, 60]},
             "HorizontalLayoutGroup": {"padding": [10, 5, 10, 5], "spacing": 10, "childAlignment": "MiddleLeft"},
             "children": [
               {"name": "A", "LayoutElement": {"minWidth": 50, "preferredWidth": 100, "preferredHeight": 20}},
               {"name": "Off", "active": false, "LayoutElement": {"minWidth": 500}},
               {"name": "Free", "LayoutElement": {"minWidth": 500, "ignoreLayout": true}},
               {"name": "Plain", "Transform": {}, "children": [{"name": "Inner", "RectTransform": {}, "LayoutElement": {"minWidth": 500}}]},
               {"name": "B", "LayoutElement": {"preferredWidth": 50, "flexibleWidth": 1, "flexibleHeight": 1}}]})");
    // Of 430, padding takes 20 and spacing 10, which leaves 400. The preferred widths use 150, and
    // the other 250 go to B, the one flexible child: 50 + 250 = 300. A keeps its height of 20,
    // centred in the 50 between the paddings: 5 + 15 = 20.
    EXPECT_EQ(onScreen("Row/A"), (Rect{10, 20, 100, 20}));
    EXPECT_EQ(onScreen("Row/B"), (Rect{120, 5, 300, 50}));
    EXPECT_EQ(onScreen("Row/Free"), onScreen("Row"));

    find("Row").SetSizeDelta({130, 60});
    Step();
    // Now 130 - 20 - 10 leaves 100, between the minimums of 50 + 0 and the preferred 150. That is
    // half of the way up, so A gets 50 + 25 and B 0 + 25.
    EXPECT_EQ(onScreen("Row/A").width, 75);
    EXPECT_EQ(onScreen("Row/B").width, 25);
}

TEST_F(Layout, AFittedColumnFollowsPlainWritesWithinTheFrame) {
    show(R"({"name": "List", "RectTransform": {"anchor": [0, 1], "sizeDelta": [200, 0]},
             "VerticalLayoutGroup": {"childForceExpandWidth": true}, "ContentSizeFitter": {"verticalFit": "PreferredSize"},
             "children": [{"name": "Text", "RichLabel": {"text": "one", "fontSize": 20}},
                          {"name": "Foot", "LayoutElement": {"preferredHeight": 30}}]})");
    const float line = find("List/Text").LocalRect().height;

    find("List/Text").GetComponent<RichLabel>()->text = "a text that is too long for one line";
    find("List/Foot").GetComponent<LayoutElement>()->preferredHeight = 40;
    Step();
    // The long text wraps to two lines in the width of 200, and the fitter follows both children.
    EXPECT_NEAR(find("List").LocalRect().height, 2 * line + 40, 0.01F);

    Destroy(find("List/Text").sceneObject());
    Step();
    EXPECT_EQ(onScreen("List/Foot"), (Rect{0, 680, 200, 40}));
}

TEST_F(Layout, OnlyWhatLayoutReadsLaysTheCanvasOutAgainWhileEveryChangeReachesThePicture) {
    show(R"({"name": "Column", "RectTransform": {"anchor": [0, 1], "sizeDelta": [200, 0]}, "CountingColumn": {},
             "children": [{"name": "Text", "RichLabel": {"text": "one", "fontSize": 20}}, {"name": "Back", "Image": {}}]},
            {"name": "Loose", "RichLabel": {"text": "one", "fontSize": 20}},
            {"name": "Tag", "RichLabel": {"text": "one", "fontSize": 20},
             "ContentSizeFitter": {"horizontalFit": "PreferredSize"}})");
    const auto label = [&](const std::string& path) { return find(path).GetComponent<RichLabel>(); };
    struct Case {
        std::string change;
        std::function<void()> write;
        bool laysOut;
    };
    // The cases share one canvas and run in order, so each starts from what the earlier ones
    // wrote. The last changes Tag, outside the column, and still expects a pass there: layout runs
    // again for the canvas as a whole.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a colour in the column", [&] { label("Column/Text")->color = Color::Black; }, false},
        {"an image's colour in the column", [&] { find("Column/Back").GetComponent<Image>()->color.a = 0.5F; }, false},
        {"a text that nothing measures", [&] { label("Loose")->text = "a longer text"; }, false},
        {"a text in the column", [&] { label("Column/Text")->text = "two"; }, true},
        {"a font size in the column", [&] { label("Column/Text")->fontSize = 30; }, true},
        {"a text that its own fitter measures", [&] { label("Tag")->text = "a longer text"; }, true},
    };
    const auto column = find("Column").GetComponent<CountingColumn>();
    const auto picture = [&] {
        Fingerprint print;
        root->GetComponent<Canvas>()->AddTo(print);
        return print;
    };
    for (const Case& each : cases) {
        const int passes = column->passes;
        const Fingerprint before = picture();
        each.write();
        Step();
        EXPECT_EQ(column->passes > passes, each.laysOut) << each.change;
        EXPECT_EQ(picture() != before, each.change != "nothing") << each.change;
    }
    EXPECT_NEAR(find("Tag").LocalRect().width, label("Tag")->PreferredWidth(), 0.01F);
}

TEST_F(Layout, APictureTakenBeforeTheCanvasFollowsADestructionReadsNothingOfWhatWent) {
    show(R"({"name": "Back", "Image": {}}, {"name": "Front", "Image": {}, "children": [{"name": "Text",
             "RichLabel": {"text": "one", "fontSize": 20}}]})");
    const auto picture = [&] {
        Fingerprint print;
        root->GetComponent<Canvas>()->AddTo(print);
        return print;
    };
    const Fingerprint before = picture();
    // No step follows before the next picture, so the canvas has not caught up yet when it is
    // taken. Text goes along with its parent.
    DestroyImmediate(find("Front").sceneObject());
    // The memory of what went is given back, as it is once its frame has ended.
    World::Get().FreeDestroyed();
    const Fingerprint between = picture();
    EXPECT_NE(between, before);
    Step();
    EXPECT_NE(picture(), before);
    EXPECT_NE(picture(), between);
}

/// A column at the upper left that keeps its children's sizes.
const std::string keepingColumn = R"({"name": "Column", "RectTransform": {"anchor": [0, 1], "sizeDelta": [200, 0]},
    "CountingColumn": {"childControlWidth": false, "childControlHeight": false}, "children": [)";

TEST_F(Layout, ASecondPassRunsOnlyWhenAStepReadASizeThatChangedAfterIt) {
    struct Case {
        std::string change;
        std::string first;
        int passes;
    };
    // The column leaves the heights to its children and has to read them. In the second case it
    // meets A at height 0 before A's own fitter raises it to one line, so without a second pass B
    // would overlap A.
    const Case cases[] = {
        {"rows of their own sizes", R"({"name": "A", "RectTransform": {"sizeDelta": [200, 50]}})", 1},
        {"a row that its own fitter resizes",
         R"({"name": "A", "RectTransform": {"sizeDelta": [200, 0]}, "RichLabel": {"text": "one", "fontSize": 20},
             "ContentSizeFitter": {"verticalFit": "PreferredSize"}})",
         2},
    };
    for (const Case& each : cases) {
        // keepingColumn ends inside the open array of children, so each use has to close it with
        // "]}".
        show(keepingColumn + each.first + R"(, {"name": "B", "RectTransform": {"sizeDelta": [200, 30]}}]})");
        EXPECT_EQ(root->transform().Find("Column")->GetComponent<CountingColumn>()->passes, each.passes) << each.change;
        EXPECT_EQ(onScreen("Column/A").y, onScreen("Column/B").YMax()) << each.change;
        EXPECT_EQ(onScreen("Column/A").YMax(), 720) << each.change;
        Destroy(root);
    }
}

TEST_F(Layout, WritesAfterLayoutAndChangesOfTheHierarchyAreLaidOutInTheirFrame) {
    show(keepingColumn + R"({"name": "A", "RectTransform": {"sizeDelta": [200, 50]}},
                            {"name": "B", "RectTransform": {"sizeDelta": [200, 30]}}]},
                           {"name": "Shelf", "active": false, "RectTransform": {"anchor": [1, 1], "sizeDelta": [200, 0]},
                            "VerticalLayoutGroup": {}, "ContentSizeFitter": {"verticalFit": "PreferredSize"},
                            "children": [{"name": "Text", "RichLabel": {"text": "one", "fontSize": 20}}]})");
    const Ref<SceneObject> extra = Build(R"({"name": "C", "RectTransform": {"sizeDelta": [200, 20]}})");
    const float line = [&] {
        find("Shelf").sceneObject().SetActive(true);
        Step();
        return find("Shelf").LocalRect().height;
    }();
    struct Case {
        std::string change;
        std::function<void()> write;
        std::string path;
        Rect expected;
    };
    // Each case builds on the one before, down from the top edge at 720. A of 80 stands at 640, B
    // of 30 at 610 and C of 20 at 590. Once C goes first it takes 700 to 720, and A moves to 620.
    const Case cases[] = {
        {"a row's size", [&] { find("Column/A").SetSizeDelta({200, 80}); }, "Column/B", {0, 610, 200, 30}},
        {"a row's place", [&] { find("Column/A").SetAnchoredPosition({300, -400}); }, "Column/A", {0, 640, 200, 80}},
        {"a new row", [&] { extra->transform().SetParent(find("Column")); }, "Column/C", {0, 590, 200, 20}},
        {"the order", [&] { find("Column/C").SetAsFirstSibling(); }, "Column/A", {0, 620, 200, 80}},
    };
    for (const Case& each : cases) {
        each.write();
        Step();
        EXPECT_EQ(onScreen(each.path), each.expected) << each.change;
    }

    find("Shelf").sceneObject().SetActive(false);
    Step();
    // Written while Shelf is inactive: the step in between must not lose the change, which counts
    // once Shelf is shown again.
    find("Shelf/Text").GetComponent<RichLabel>()->text = "a text that is too long for one line";
    Step();
    find("Shelf").sceneObject().SetActive(true);
    Step();
    EXPECT_NEAR(find("Shelf").LocalRect().height, 2 * line, 0.01F);
}

TEST_F(Layout, AGroupPlacesAChildInOneWriteSoThatNothingBelowSeesASizeOnTheWay) {
    show(keepingColumn + R"({"name": "A", "RectTransform": {"sizeDelta": [200, 50]}}]})");
    const Ref<SceneObject> row = Build(R"({"name": "B", "RectTransform": {"sizeDelta": [120, 30]}, "SizeWatcher": {},
        "children": [{"name": "Fill", "RectTransform": {"inset": [0, 0, 0, 0]}, "SizeWatcher": {}}]})");
    row->transform().SetParent(find("Column"), Keep::Local);
    const auto watchers = row->GetComponentsInChildren<SizeWatcher>();
    // Joining the column may already have changed sizes, so the records are emptied to hold just
    // what the step does.
    for (const Ref<SizeWatcher>& watcher : watchers) watcher->sizes.clear();
    Step();
    EXPECT_EQ(onScreen("Column/B"), (Rect{0, 640, 120, 30}));
    EXPECT_EQ(onScreen("Column/B/Fill"), onScreen("Column/B"));
    // B keeps its 120 x 30 and has only to be moved, so any size recorded here would be one that
    // it or Fill held for a moment during the placing.
    for (const Ref<SizeWatcher>& watcher : watchers) EXPECT_THAT(watcher->sizes, IsEmpty()) << watcher->Name();
}

TEST_F(Layout, AGridTakesAsManyColumnsAsFit) {
    show(R"({"name": "Grid", "RectTransform": {"anchor": [0, 0], "sizeDelta": [340, 0]},
             "GridLayoutGroup": {"cellSize": [100, 50], "spacing": [10, 10], "childAlignment": "UpperCenter"},
             "ContentSizeFitter": {"verticalFit": "PreferredSize"}, "children": [{"each": 5, "name": "Cell${number}"}]})");
    // Three columns take 3 x 100 + 2 x 10 = 320 of the 340, while four would need 430. The spare
    // 20 are halved, so the columns start at 10, 120 and 230. Two rows make 110, with the first at
    // 60 and the second at 0.
    EXPECT_EQ(onScreen("Grid/Cell3"), (Rect{230, 60, 100, 50}));
    EXPECT_EQ(onScreen("Grid/Cell4"), (Rect{10, 0, 100, 50}));

    find("Grid").GetComponent<GridLayoutGroup>()->centerShortRow = true;
    Step();
    EXPECT_EQ(onScreen("Grid/Cell3"), (Rect{230, 60, 100, 50}));
    // The two cells of the short row take 210, and (340 - 210) / 2 = 65.
    EXPECT_EQ(onScreen("Grid/Cell4"), (Rect{65, 0, 100, 50})) << "the short row stands centred";
    EXPECT_EQ(onScreen("Grid/Cell5"), (Rect{175, 0, 100, 50}));
}

TEST_F(Layout, AspectFittersFitOrCoverTheParent) {
    show(R"({"name": "In", "AspectRatioFitter": {}},
            {"name": "Over", "AspectRatioFitter": {"aspectMode": "EnvelopeParent"}})");
    // The largest square within 1280 x 720 has sides of 720 and starts at (1280 - 720) / 2 = 280.
    // The smallest that covers it has sides of 1280 and starts at (720 - 1280) / 2 = -280.
    EXPECT_EQ(onScreen("In"), (Rect{280, 0, 720, 720}));
    EXPECT_EQ(onScreen("Over"), (Rect{0, -280, 1280, 1280}));
}

TEST_F(Layout, HitsAreTopmostFirstAndRespectMasksGroupsAndNestedCanvases) {
    show(R"({"name": "Back", "Image": {}},
            {"name": "Decoration", "Image": {"raycastTarget": false}},
            {"name": "Hidden", "Canvas": {"enabled": false}, "Image": {}},
            {"name": "Window", "RectTransform": {"anchor": [0, 0]}, "Mask": {}, "CanvasGroup": {},
             "children": [{"name": "Wide", "RectTransform": {"sizeDelta": [900, 100]}, "Graphic": {}}]})");
    // Later siblings lie in front, so Wide precedes Back. Decoration takes no raycasts and Hidden
    // has its nested canvas disabled, so neither is listed.
    EXPECT_THAT(hitsAt({50, 50}), ElementsAre("Wide", "Back"));
    EXPECT_THAT(hitsAt({150, 50}), ElementsAre("Back"));

    find("Window").GetComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_THAT(hitsAt({50, 50}), ElementsAre("Back"));
}

TEST_F(Layout, AWorldCanvasIsHitThroughTheCameraAndOnlyFromTheFront) {
    const auto camera = Add<Camera>();
    root = Build(
        R"({"name": "Card", "RectTransform": {"position": [1, 0, 5], "rotation": [40, 20, 0], "sizeDelta": [2, 2]},
                     "Canvas": {"renderMode": "WorldSpace"}, "Image": {}})");
    const auto screenPointOf = [&](Vector3 local) {
        return camera->WorldToScreenPoint(root->transform().TransformPoint(local));
    };
    // The card reaches 1 to each side of its centre, so 0.95 lies just inside and 1.05 just
    // outside.
    EXPECT_THAT(hitsAt(screenPointOf({0.95F, 0.95F, 0})), ElementsAre("Card"));
    EXPECT_THAT(hitsAt(screenPointOf({1.05F, 0.95F, 0})), IsEmpty());

    root->transform().Rotate(Axis::Up, 180);
    // The point is still on the card, but the camera now sees it from behind.
    EXPECT_THAT(hitsAt(screenPointOf(Vector3(0))), IsEmpty());
}

}  // namespace
}  // namespace kvr::engine
