/*
 * Tests the geometry helpers and, on top of them, the picking of objects by screen position. The
 * first half checks transforms, clamping, screen rectangles and colours with values worked out by
 * hand. The Picking fixture then places boxes before orthographic cameras and asks RayUtil what
 * lies under a pixel or where an element appears on screen. Surfaces and camera overrides can
 * replace or extend the plain ray, and several tests fix the order in which their hits are merged.
 */
#include "core/geometry/color_util.h"
#include "core/geometry/vector_util.h"
#include "core/picking/ray_util.h"
#include "support/engine_test.h"

namespace kvr::core {
namespace {

using namespace engine;
using Geometry = kvr::testing::EngineTest;
using ::testing::ElementsAre;

TEST_F(Geometry, PosesConvertBetweenWorldAndParentAsTheSceneDoes) {
    const Ref<Transform> parent = NewObject()->transform();
    const Ref<Transform> child = SceneObject::Create("Child", parent)->transform();
    LocalTransform({1, 2, 3}, Vector3(2), FromEuler({0, 90, 0})).ApplyToTransform(*parent);
    const LocalTransform local({1, 0, 0}, {1, 0.5F, 1}, FromEuler({30, 0, 0}));
    const GlobalTransform world = local.ToGlobal(parent);

    world.ApplyToTransform(*child);
    EXPECT_TRUE(local.Equals(child) && world.Equals(child));
    EXPECT_TRUE(world.ToLocal(parent) == local);
    EXPECT_TRUE(local.ToGlobal(GlobalTransform(*parent)) == world);
    EXPECT_TRUE(Approximately(world.InverseTransformPoint(child->TransformPoint({1, 1, 1})), Vector3(1)));
    // A quaternion and its negative describe the same turn, but == compares the components and
    // tells them apart.
    EXPECT_FALSE(local == LocalTransform(local.position, local.scale, -local.rotation));

    // With an all-zero quaternion, only the position is converted as usual. Rotation and scale are
    // the parent's own, so the scale is 2 and not 9 * 2 = 18.
    const GlobalTransform unrotated = LocalTransform({1, 0, 0}, Vector3(9), {0, 0, 0, 0}).ToGlobal(parent);
    EXPECT_TRUE(unrotated == GlobalTransform(world.position, Vector3(2), parent->Rotation()));

    // Under a parent of scale 0 no local scale can produce a world scale of 1. The child gets 1
    // instead of the result of a division by zero.
    parent->SetLocalScale(Vector3(0));
    GlobalTransform::IdentityTransform.ApplyToTransform(*child);
    EXPECT_EQ(child->LocalScale(), Vector3(1));
}

TEST_F(Geometry, VectorHelpersKeepTheirSignsAndOrders) {
    // The scalar Clamp accepts its bounds in either order, so -1 becomes 0. The vector one uses
    // them as given, low 10 and high 0: 5 is below 10 and becomes 10, 11 is above 0 and becomes 0.
    EXPECT_EQ(FloatUtil::Clamp(-1, 10, 0), 0);
    EXPECT_EQ(VectorUtil::Clamp<2>({5, 11}, Vector2(10), Vector2(0)), Vector2(10, 0));
    EXPECT_EQ(VectorUtil::GetTextAnchorOffsetScale(TextAnchor::UpperRight), Vector3(-1, -1, 0));
    EXPECT_FLOAT_EQ(VectorUtil::GetSignedAngleBetweenVectors(-Axis::Right, Axis::Up, Axis::Right), -90 * Deg2Rad);
    // Bounds hold a centre and extents. For x this gives 4 - 1 = 3 and for y 5 - 2 = 3, while z
    // has the opposite sign: 3 - 6 = -3.
    EXPECT_EQ(BoundsUtil::LocalPositionRelativeToAnchor({{1, 2, 3}, {4, 5, 6}}, Direction::Positive),
              Vector3(3, 3, -3));

    const Quaternion turn = FromEuler({20, -50, 70});
    EXPECT_LT(Angle(QuaternionUtil::QuaternionFromMatrix(TRS(Vector3(0), turn, Vector3(1))), turn), 0.1F);
}

TEST_F(Geometry, ScreenRectsIncludeTheirEdgesAndIgnoreFlatOnes) {
    // A negative width extends to the left: x runs from 6 to 10 and y from 10 to 16, so the tested
    // point is a corner.
    const ScreenRect mirrored(10, 10, -4, 6);
    EXPECT_TRUE(mirrored.Contains({6, 16}));
    // Rectangles that touch share an edge of width 0, whereas a gap between them yields the empty
    // rectangle.
    EXPECT_EQ(ScreenRect::Intersection({0, 0, 10, 10}, {10, 0, 5, 5}), ScreenRect(10, 0, 0, 5));
    EXPECT_EQ(ScreenRect::Intersection({0, 0, 10, 10}, {11, 0, 5, 5}), ScreenRect());

    const ScreenRect rects[] = {mirrored, {50, 50, 5, 0}, {0, 12, 1.5F, 8}};
    // The rectangle of height 0 is left out. The others span x from 0 to 10 and y from 10 to 20.
    EXPECT_EQ(ScreenRect::Encapsulating(rects).ToString(), "ScreenRect: 0, 10, 10x10");
    EXPECT_THROW(ScreenRect::Encapsulating({}), InvalidOperationException);
}

TEST_F(Geometry, ColoursParseLenientlyAndPackAsARGB) {
    EXPECT_EQ(ColorUtil::Hex("#FF8000"), ColorUtil::RGB(255, 128, 0));
    EXPECT_EQ(ColorUtil::Hex("FF80"), Color::Black);
    // Spaces around the digits are ignored, and a part that is not a hex byte counts as 0.
    EXPECT_EQ(ColorUtil::Hex(" ff ", "1x", "-1"), Color::Red);
    // Channels are clamped and rounded, with alpha in the top byte: 2 becomes FF, 0.5 becomes 80
    // and -1 becomes 00.
    EXPECT_EQ(ColorUtil::ToUint(Color{2, 0.5F, -1, 1}), 0xFFFF8000);
    // Here nothing is clamped or rounded: -1 gives -255, which wraps to 1 in a byte, and 127.5 is
    // cut to 127. Values that are too large or not a number become 0.
    EXPECT_EQ(ColorUtil::ToColor32({-1, 0.5F, 1e30F, NAN}), (Color32{1, 127, 0, 0}));
}

/// Its cameras look along z and show 72 pixels to the unit.
class Picking : public kvr::testing::EngineTest {
public:
    Ref<Camera> AddCamera(float depth = 0) {
        const auto camera = Add<Camera>();
        camera->orthographic = true;
        camera->depth = depth;
        return camera;
    }

    Ref<SceneObject> AddBox(const std::string& name, float z, int layer = 0) {
        const auto object = NewObject(name);
        object->layer = layer;
        object->transform().SetPosition({0, 0, z});
        object->AddComponent<BoxCollider>();
        return object;
    }

    static std::vector<std::string> NamesAt(Vector2 position, bool allowOffCameraRectHits = true) {
        std::vector<std::string> names;
        for (const auto& hit : RayUtil::RacastQueryInAllCameras(position, allowOffCameraRectHits).Data) {
            names.push_back(hit.Hit.collider->Name());
        }
        return names;
    }

    const Vector2 middle{640, 360};
    const Bounds unitBox{Vector3(0), Vector3(0.5F)};
};

struct Surface : Component, IMousethroughArea {
    std::vector<CameraRaycastHit> GetMousethroughHits(const RaycastHit&) override { return shown; }
    // Needs at least one earlier Show, as front requires a filled list.
    std::optional<CameraRaycastHit> GetBestHit(const RaycastHit&) override { return shown.front(); }
    // 144 pixels make one unit on the surface, twice as many as on the cameras, so what is seen
    // through it appears at half size.
    Vector3 MousethroughScreenToLocalPoint(Vector2 point) const override { return {point / 144.0F, 0}; }
    Vector3 MousethroughScreenToGlobalPoint(Vector2 point) const override {
        return transform().TransformPoint(MousethroughScreenToLocalPoint(point));
    }
    void Show(const Ref<SceneObject>& box) { shown.push_back({nullptr, {box->GetComponent<BoxCollider>(), {}, {}}}); }

    std::vector<CameraRaycastHit> shown;
};

TEST_F(Picking, HitsComeByCameraDepthThenByDistance) {
    // The two cameras share no layer: this one sees everything but layer 5, and top sees nothing
    // else. Since top has the greater depth, "overlay" comes first although it is farthest away.
    AddCamera(0)->cullingMask = ~(1 << 5);
    const auto top = AddCamera(1);
    top->cullingMask = 1 << 5;
    AddBox("far", 9);
    AddBox("near", 3);
    AddBox("ignored", 2, SceneObject::IgnoreRaysLayer);
    AddBox("overlay", 20, 5);

    EXPECT_THAT(NamesAt(middle), ElementsAre("overlay", "near", "far"));
    EXPECT_EQ(RayUtil::GetSingleHitInAllCameras(middle, false)->Camera, top);

    top->rect = {0, 0, 0.5F, 1};
    // The left half of the view has its centre at pixel 320. Moving the camera 320 pixels to the
    // left, in units, brings the boxes back to pixel 640, which lies just outside its rectangle.
    top->transform().SetPosition({-320.0F / 72, 0, 0});
    EXPECT_THAT(NamesAt(middle, true), ElementsAre("overlay", "near", "far"));
    EXPECT_THAT(NamesAt(middle, false), ElementsAre("near", "far"));
}

TEST_F(Picking, ARayAddsItsNearestSixtyFourHitsToWhatTheListHeld) {
    const auto camera = AddCamera();
    for (int i = 0; i < 66; ++i) AddBox("box" + std::to_string(i), 3.0F + 2.0F * static_cast<float>(i));
    const auto earlier = AddBox("earlier", 600);
    std::vector<RaycastHit> hits{{earlier->GetComponent<BoxCollider>(), {}, {}, 1000}};

    RayUtil::RaycastAllSorted(camera, middle, hits);
    // The 64 nearest boxes join the entry that was already there. The whole list is then sorted,
    // so that entry moves from the front to the end with its distance of 1000.
    ASSERT_EQ(hits.size(), 65);
    EXPECT_EQ(hits.front().collider->Name(), "box0");
    EXPECT_EQ(hits[63].collider->Name(), "box63");
    EXPECT_EQ(hits.back().collider->Name(), "earlier");
}

TEST_F(Picking, AnOverrideCastsInTheCamerasPlace) {
    struct OnlyLayer5 : Component, IOverrideMouseManager {
        void GetHits(Vector3 position, std::vector<RaycastHit>& hits) override {
            // The variant that ignores overrides is needed here; the ordinary cast would come back
            // to this method without end.
            RayUtil::RaycastAllSortedIgnoreOverride(GetComponent<Camera>(), position, 1 << 5, hits);
        }
        std::optional<CameraRaycastHit> GetBestHit(Vector3) override { return std::nullopt; }
    };
    AddCamera()->sceneObject().AddComponent<OnlyLayer5>();
    AddBox("plain", 3);
    AddBox("chosen", 5, 5);

    EXPECT_THAT(NamesAt(middle), ElementsAre("chosen"));
    // The empty answer of the override is final, and no plain ray is cast in its place.
    EXPECT_FALSE(RayUtil::GetSingleHitInAllCameras(middle, true));
}

TEST_F(Picking, DeeperSurfacesComeFirst) {
    AddCamera();
    const auto outer = AddBox("outer", 3)->AddComponent<Surface>();
    // A box at z -9 lies behind the camera, so it can only be found through a surface that shows
    // it.
    const auto inner = AddBox("inner", -9)->AddComponent<Surface>();
    outer->Show(inner->sceneObject());
    outer->Show(AddBox("beside", -9));
    inner->Show(AddBox("deepest", -9));

    // What a surface shows comes before the surface itself, at each level: "deepest" before
    // "inner", and both "inner" and "beside" before "outer".
    EXPECT_THAT(NamesAt(middle), ElementsAre("deepest", "inner", "beside", "outer"));
    EXPECT_EQ(RayUtil::GetSingleHitInAllCameras(middle, true)->Hit.collider->Name(), "deepest");
}

TEST_F(Picking, AnElementIsPlacedByTheLastCameraThatShowsMostOfIt) {
    AddCamera();
    const auto later = AddCamera();
    Transform& box = AddBox("box", 5)->transform();
    Ref<Camera> chosen;

    // Both cameras show the box equally large, one unit or 72 pixels wide, and the later one wins
    // the tie.
    EXPECT_NEAR(RayUtil::GetLargestVisibleScreenRect({box, unitBox}, chosen).Width, 72, 0.01F);
    EXPECT_EQ(chosen, later);

    // The box now reaches back to z 0, where the cameras stand, and no longer counts as visible.
    // The chosen camera is cleared and does not keep its earlier value.
    box.SetPosition({0, 0, 0.5F});
    EXPECT_EQ(RayUtil::GetLargestVisibleScreenRect({box, unitBox}, chosen), ScreenRect());
    EXPECT_FALSE(chosen);
}

TEST_F(Picking, AnElementBehindASurfaceIsPlacedThroughIt) {
    struct InnerCamera : Component, IMousethroughCamera {
        std::vector<CameraRaycastHit> GetMousethroughHits(Vector3) override { return {}; }
        std::optional<CameraRaycastHit> GetBestHit(Vector3) override { return std::nullopt; }
        Ref<engine::Camera> Camera() const override { return GetComponent<engine::Camera>(); }
        Ref<Transform> VirtualParent() const override { return surface; }
        Ref<Transform> surface;
    };
    const auto outer = AddCamera();
    const auto inner = AddCamera()->sceneObject().AddComponent<InnerCamera>();
    inner->surface = AddBox("surface", 3)->AddComponent<Surface>()->transform();
    Transform& box = AddBox("box", 5)->transform();
    // Puts the box under the inner camera, so it is placed through the surface and not directly by
    // the outer one.
    box.SetParent(inner->transform());

    const auto rects = RayUtil::GetScreenRects({box, unitBox});
    ASSERT_EQ(rects.size(), 1U);
    // The box is 72 pixels wide for the inner camera, which makes 72 / 144 = 0.5 units on the
    // surface and 36 pixels for the outer camera.
    EXPECT_NEAR(rects.at(outer).Width, 36, 0.01F);

    box.SetPosition({0, 0, -5});
    EXPECT_TRUE(RayUtil::GetScreenRects({box, unitBox}).empty());
}

}  // namespace
}  // namespace kvr::core
