#include "engine/assets/scenes.h"
#include "support/ui/pointed_things_test.h"
#include "ui/popups/contents/aggregated_contents.h"
#include "ui/popups/contents/renderer_contents.h"
#include "ui/popups/controllers/gryt_controller_cam_space.h"
#include "ui/popups/controllers/gryt_controller_simple.h"
#include "ui/popups/gryt_offsets.h"

namespace kvr::ui {
namespace {

using namespace engine;
using enum TouchPhase;

using core::ScreenRect;
using data::DataComposition;
using data::SubscriptionProvider;
using testing::Logged::Take;

MATCHER_P2(IsAt, x, y, "") {
    *result_listener << "is at " << arg.x << ", " << arg.y;
    return Distance(Vector2(arg), Vector2(x, y)) < 0.1F;
}

/// Every pop-up shows a card of 200 by 300.
class PopupsTest : public testing::PointedThingsTest {
public:
    PopupsTest() {
        WriteAsset("card.json", R"({"name": "Card", "RectTransform": {"sizeDelta": [200, 300]},
            "RectTransformBounds": {}, "SubscriptionProvider": {}, "children": [{"BoxCollider": {}}]})");
        WriteAsset("on_canvas.json", R"({"RectTransform": {}, "GrytCanvasContentSimple":
            {"targetInstanceParent": ".", "targetTemplate": "@card", "contentCanvas": "Canvas"}})");
        WriteAsset("in_camera.json",
                   R"({"GrytCamSpaceContentSimple": {"targetInstanceParent": ".", "targetTemplate": "@card"}})");
    }

    Ref<SubscriptionProvider> BuildSource(Vector2 at, const std::string& kind = "GrytProviderSourceMarkup") {
        const auto thing = BuildThing(at, R"("SubscriptionProvider": {}, ")" + kind + R"(": {})");
        thing->GetComponent<SubscriptionProvider>()->SetData(DataComposition::Create());
        return thing->GetComponent<SubscriptionProvider>();
    }

    /// Its pop-ups stay left of x = 1180, set by borders on a canvas of their own that does not share the screen's
    /// centre.
    void BuildMarkupController(const std::string& offsets) {
        BuildCanvas(R"([{"name": "Content", "use": "on_canvas"},
            {"name": "Inner", "RectTransform": {"inset": [0, 0, 100, 0]}, "Canvas": {},
             "children": [{"name": "Borders", "RectTransform": {"inset": [0, 0, 0, 0]}}]},
            {"name": "Left", "RectTransform": {"inset": [0, 0, 640, 0]}},
            {"name": "Right", "RectTransform": {"inset": [640, 0, 0, 0]}},
            {"GrytMarkupWatcher": {}, )" +
                    offsets + R"(
             "GrytControllerSimple": {"watcher": ".", "content": "Content", "screenBordersRect": "Inner/Borders"}}])");
    }

    static data::DataCompositionPtr Shown() {
        return Scenes::Find("Card") ? At<SubscriptionProvider>("Card")->Data() : nullptr;
    }

    Vector2 CardWhileHolding(Vector2 point) {
        user.Finger(0, Began, point);
        StepFor(1);
        const Vector2 centre = CentreOf("Card");
        user.Finger(0, Ended, point);
        Step();
        return centre;
    }
};

TEST_F(PopupsTest, AMarkupShowsAfterItsOwnDelayAndStaysWithinTheBorders) {
    const auto first = BuildSource({300, 300});
    const auto second = BuildSource({1100, 100});
    BuildMarkupController("");
    user.MoveMouse({300, 300});
    StepFor(0.4F);
    user.MoveMouse({1100, 100});
    StepFor(0.4F);
    EXPECT_FALSE(Shown());
    StepFor(0.2F);
    EXPECT_EQ(Shown(), second->Data());
    EXPECT_THAT(CentreOf("Card"), IsAt(1080, 150));

    user.MouseDown();
    EXPECT_EQ(Shown(), second->Data());
    user.MouseDown(1);
    EXPECT_FALSE(Shown());
    user.MouseUp(1);
    StepFor(0.6F);
    ASSERT_TRUE(Shown());
    DestroyImmediate(second->sceneObject());
    Step();
    EXPECT_FALSE(Shown());
}

TEST_F(PopupsTest, OffsetsAddUpAndThoseForTouchRestUnderAMouse) {
    BuildSource({300, 300});
    BuildSource({640, 300});
    BuildSource({900, 300});
    BuildMarkupController(R"("GrytOffsetSimple": {"grytPositionOffset": [0, 10]},
        "GrytOffsetSimple#2": {"grytPositionOffset": [500, 0], "enabled": false},
        "GrytOffsetPositionByScreenSegment": {"offsetsByScreenSegments": [
            {"screenSegmentRect": "Left", "offset": [0, 1]},
            {"screenSegmentRect": "Right", "offset": [0, 30], "offsetIsFactored": false}]},
        "GrytOffsetToAvoidSourceOverlap": {},)");
    EXPECT_THAT(CardWhileHolding({300, 300}), IsAt(450, 410));
    EXPECT_THAT(CardWhileHolding({640, 300}), IsAt(490, 410));
    EXPECT_THAT(CardWhileHolding({900, 300}), IsAt(750, 340));

    user.MoveMouse({300, 300});
    StepFor(1);
    EXPECT_THAT(CentreOf("Card"), IsAt(300, 310));
}

TEST_F(PopupsTest, ADispatcherShowsOneSharedContentForAHoverOrALongTouch) {
    const auto controller = Build(R"({"tag": "FastFind", "GrytControllerCamSpace": {"contentCameraDepth": 5,
        "grytContentTemplate": "@in_camera"}})")
                                ->GetComponent<GrytControllerCamSpace>();
    controller->contentCamera = At<Camera>("Eye");
    controller->screenBoundsRect = BuildCanvas("[]")->rectTransform();
    const auto first = BuildSource({50, 300}, "GrytInputDispatcherCamSpace");
    const auto second = BuildSource({600, 300}, "GrytInputDispatcherCamSpace");
    Step();
    EXPECT_THAT(CardWhileHolding({50, 300}), IsAt(100, 300));
    EXPECT_FALSE(controller->Active());

    // A press that ends while its source is hidden does not bring the pop-up back.
    user.Finger(0, Began, {50, 300});
    StepFor(1);
    const Ref<IGrytCamSpaceContent> content = controller->CurrentContent();
    first->sceneObject().SetActive(false);
    user.Finger(0, Ended, {50, 300});
    first->sceneObject().SetActive(true);
    StepFor(1);
    EXPECT_FALSE(Shown());

    controller->initialDelaySeconds = 0;
    user.MoveMouse({600, 300});
    controller->OnGrytStopped(first->GetComponent<IGrytSource>());
    EXPECT_EQ(Shown(), second->Data());
    EXPECT_EQ(controller->CurrentContent(), content);
    DestroyImmediate(second->sceneObject());
    EXPECT_FALSE(controller->Active());
}

TEST_F(PopupsTest, ASimpleContentKeepsItsCopyUntilItsDataChanges) {
    const auto content = Build(R"({"use": "in_camera"})")->GetComponent<GrytCamSpaceContentSimple>();
    content->targetScale = 2;
    EXPECT_THROW(content->GetScreenAreaOccupiedAtRootPosition({0, 0}), InvalidOperationException);

    content->Activate(DataComposition::Create());
    const Ref<SceneObject> copy = ObjectAt("Card");
    EXPECT_EQ(copy->transform().LocalScale(), Vector3(2));
    EXPECT_FALSE(copy->GetComponentInChildren<BoxCollider>()->Enabled());
    content->Activate(content->TargetData());
    Step();
    EXPECT_TRUE(copy);

    content->Activate(DataComposition::Create());
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(Shown(), content->TargetData());
    content->Deactivate();
    Step();
    EXPECT_EQ(content->transform().ChildCount(), 0);
}

TEST_F(PopupsTest, AnAggregateCoversItsActiveContents) {
    BuildCanvas(
        R"([{"name": "Both", "GrytContentAggregatedPure": {}, "children": [{"name": "Small", "use": "on_canvas"},
        {"name": "Large", "use": "on_canvas", "active": false, "GrytCanvasContentSimple": {"targetScale": 2}}]}])");
    const auto both = At<IGrytContent>("Both");
    both->Activate(DataComposition::Create());
    EXPECT_THAT(both->GetScreenAreaOccupiedAtRootPosition({500, 400}).Position(), IsAt(300, 100));
    At<IGrytContent>("Large")->Deactivate();
    EXPECT_THAT(both->GetScreenAreaOccupiedAtRootPosition({500, 400}).Position(), IsAt(400, 250));

    both->Deactivate();
    EXPECT_EQ(both->GetScreenAreaOccupiedAtRootPosition({500, 400}), ScreenRect());
    EXPECT_EQ(Take("No valid rects or sub-rects for Both!"), 1);
}

struct CardPainter : Component, IRenderProvider, IConfigurationFactory {
    Bounds GetBoundsForData(const data::DataCompositionPtr&, const VisibilityConfiguration&) override {
        return Bounds::FromCenterSize({0, 0, 0}, {200, 300, 0});
    }
    void ApplyDataToRenderers(const VisibilityMap& cards) override { drawn = cards; }
    void PrimeConfigurations() override {}
    std::shared_ptr<VisibilityConfiguration> GetConfiguration() override {
        return std::make_shared<VisibilityConfiguration>();
    }

    VisibilityMap drawn;
};

struct DrawnContent : GrytCamSpaceContentRendererBase {
    int Layer() const override { return 1; }
    Transform& getRenderConfigReferenceTransform() const override { return transform(); }
};

TEST_F(PopupsTest, ARendererContentIsMeasuredBeforeItsStartAndDrawsACloneOfItsData) {
    const auto content = Add<DrawnContent>();
    content->contentCamera = At<Camera>("Eye");
    content->targetScale = 2;
    const auto card = DataComposition::Create();
    content->Activate(card);
    EXPECT_THROW(content->GetScreenAreaOccupiedAtRootPosition({500, 400}), InvalidOperationException);

    const auto painter = Add<CardPainter>();
    painter->sceneObject().AddComponent<RendererManager>();
    EXPECT_THAT(content->GetScreenAreaOccupiedAtRootPosition({500, 400}).Position(), IsAt(300, 100));

    content->SetRootScreenPosition({500, 400});
    Step();
    ASSERT_EQ(painter->drawn.size(), 1U);
    const auto [clone, configuration] = *painter->drawn.begin();
    EXPECT_NE(clone, card);
    EXPECT_THAT(configuration->Transform.position, IsAt(500, 400));
    EXPECT_EQ(configuration->Transform.scale, Vector3(2));

    content->Activate(card);
    Step();
    EXPECT_TRUE(painter->drawn.contains(clone));
    content->Activate(DataComposition::Create());
    Step();
    EXPECT_FALSE(painter->drawn.contains(clone));
}

}  // namespace
}  // namespace kvr::ui
