/*
 * Checks the conversions between screen, canvas and world space, and the components that follow a
 * rectangle or the screen size. The expected values are worked out by hand from the display size,
 * the canvas scale or the camera's field of view, so changing one of those inputs means
 * recalculating the results.
 */
#include "engine/scene/rect_transform.h"
#include "support/ui/ui_test.h"
#include "ui/geometry/camera_util.h"
#include "ui/geometry/canvas_util.h"
#include "ui/geometry/rect_alignment_anchor.h"
#include "ui/geometry/rect_transform_bounds.h"
#include "ui/geometry/screen_borders.h"

namespace kvr::ui {
namespace {

using namespace engine;

using core::ScreenRect;
using GeometryTest = testing::UiTest;

// Converts to Vector2 first, so other types that convert to it can be compared too, and allows
// 0.01 for rounding.
#define EXPECT_CLOSE(actual, x, y) EXPECT_LT(Distance(Vector2(actual), Vector2(x, y)), 0.01F)

TEST_F(GeometryTest, ScreenAndCanvasSpaceConvertBothWays) {
    device->display.size = {1920, 1080};
    const auto canvas =
        Build(R"({"RectTransform": {}, "Canvas": {}, "CanvasScaler": {"referenceResolution": [1280, 720]}})")
            ->GetComponent<Canvas>();
    Step();
    // A 1920 by 1080 screen over a 1280 by 720 reference gives a scale of 1.5, and canvas points
    // count from the centre. The upper right corner is thus (1920 - 960) / 1.5 = 640 and (1080 -
    // 540) / 1.5 = 360.
    EXPECT_CLOSE(CanvasUtil::ScreenPointToCanvasPoint({1920, 1080}, *canvas), 640, 360);
    const Rect onCanvas = CanvasUtil::ScreenRectToCanvasRect({30, 60, 300, 150}, *canvas);
    EXPECT_CLOSE(onCanvas.Min(), -620, -320);
    EXPECT_CLOSE(CanvasUtil::CanvasRectToScreenRect(onCanvas, *canvas).Center(), 180, 135);

    // The last argument enlarges the size but not the centre's offset: 300 + 20 * 1.5 = 330, while
    // the width is 100 * 1.5 * 2 = 300 and the height 40 * 1.5 * 2 = 120.
    const ScreenRect placed = CanvasUtil::GetScreenRectForCanvasBoundsAtRootScreenPosition(
        {300, 300}, Bounds::FromCenterSize({20, 0, 0}, {100, 40, 0}), core::GlobalTransform(canvas->transform()),
        *canvas, 2);
    EXPECT_CLOSE(placed.Center(), 330, 300);
    EXPECT_CLOSE(placed.Size(), 300, 120);
}

TEST_F(GeometryTest, RectanglesAreKeptWithinABoundary) {
    const ScreenRect boundary(0, 0, 100, 100);
    // The answer is the centre of the moved rectangle. x moves from -15 to 0, giving 25, and y
    // from 40 to 0, giving 50.
    EXPECT_CLOSE(CanvasUtil::PositionRectWithinRect({-15, 40, 50, 100}, boundary), 25, 50);
    // The sign tells the side: 10 past the left edge is -10, and a top at 120 is 20 past the upper
    // one.
    EXPECT_CLOSE(CanvasUtil::GetScreenRectOutOfBoundsDimensions({-10, 70, 50, 50}, boundary), -10, 20);
    // A rectangle wider than the boundary is accepted only with the flag, which splits the excess
    // of 20 into 10 on either side. Without it, being too large throws, as the next check shows
    // for the height.
    EXPECT_CLOSE(CanvasUtil::GetScreenRectOutOfBoundsDimensions({0, 0, 120, 50}, boundary, true), 10, 0);
    EXPECT_THROW(CanvasUtil::GetScreenRectOutOfBoundsDimensions({0, 0, 50, 120}, boundary), ArgumentException);
}

TEST_F(GeometryTest, AnElementIsPlacedBesideItsSourceWithAGap) {
    using enum RectAlignmentAnchor::Anchor;
    const auto camera = Add<Camera>();
    camera->fieldOfView = 90;
    // At 90 degrees the visible height is twice the depth, 18, and the width follows from the 16:9
    // screen.
    EXPECT_CLOSE(CameraUtil::CameraSizeAtDepth(*camera, 9), 32, 18);

    const Bounds element = Bounds::FromCenterSize({0, 0, 0}, {2, 1, 0});  // 80 by 40 pixels at that depth
    // The gap of 0.5 comes to 48 pixels here. TopCenter gives y = 400 + 48 + 20 = 468, the 20
    // being half the element's height; RightAlignBottomEdges gives x = 600 + 48 + 40 = 688. Middle
    // has no gap.
    for (const auto& [anchor, x, y] : {std::tuple{TopCenter, 500, 468},
                                       {RightAlignBottomEdges, 688, 320},
                                       {BottomLeftCorner, 440, 232},
                                       {Middle, 500, 350}}) {
        const Vector3 position = RectAlignmentAnchor::PositionRelative(
            {400, 300, 200, 100}, element, NewObject()->transform(), anchor, 0.5F, *camera, 9);
        EXPECT_CLOSE(camera->WorldToScreenPoint(position), x, y);
    }
}

TEST_F(GeometryTest, BordersFollowTheScreen) {
    device->display.size = {1000, 500};
    const auto borders =
        Build(R"({"Camera": {}, "BehaviourScreenBorders": {}})")->GetComponent<BehaviourScreenBorders>();
    Step();
    // Reading the rectangle must not raise the version while the screen stays the same. The
    // borders leave a tenth of the screen free on each side.
    const std::uint64_t version = borders->Version();
    EXPECT_EQ(borders->Rect(), ScreenRect(100, 50, 800, 400));
    EXPECT_EQ(borders->Version(), version);

    device->display.size = {2000, 1000};
    // The version is asked first and without a step, so asking for it must be enough to notice the
    // new size.
    EXPECT_NE(borders->Version(), version);
    EXPECT_EQ(borders->Rect(), ScreenRect(200, 100, 1600, 800));
}

TEST_F(GeometryTest, AColliderFollowsItsRectangle) {
    const auto object =
        Build(R"({"RectTransform": {"anchor": [0, 0]}, "BoxCollider": {}, "RectTransformBoxColliderSync": {}})");
    object->rectTransform().SetSize({40, 20});
    // No step is needed after the resize. The centre is half the size, as the rectangle extends
    // right and up from its origin.
    EXPECT_EQ(object->GetComponent<BoxCollider>()->size, Vector3(40, 20, 1));
    EXPECT_EQ(object->GetComponent<BoxCollider>()->center, Vector3(20, 10, 0));
}

}  // namespace
}  // namespace kvr::ui
