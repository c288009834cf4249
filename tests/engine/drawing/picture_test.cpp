#include "engine/assets/resources.h"
#include "engine/drawing/camera.h"
#include "engine/drawing/pictures/sprite.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using Pictures = kvr::testing::EngineTest;
using Cameras = kvr::testing::EngineTest;

TEST_F(Pictures, SurviveEncodingAndScaleWithoutBleedingHiddenColour) {
    Picture picture({2, 1}, {255, 0, 0, 255});
    picture.At(1, 0) = {0, 255, 0, 0};
    EXPECT_TRUE(std::ranges::equal(Picture::Decode(picture.EncodePng()).Pixels(), picture.Pixels()));
    EXPECT_EQ(picture.Scaled({1, 1}).At(0, 0), (Color32{255, 0, 0, 128}));
}

TEST_F(Pictures, VectorArtKnowsItsSizeAndRasterisesAtAnyOther) {
    WriteAsset("dot.svg",
               R"(<svg stroke-width="9" viewBox="0 0 20 10"><rect width="10" height="10" fill="#00f"/></svg>)");
    const Ref<Sprite> sprite = Resources::Load<Sprite>("dot");
    EXPECT_EQ(sprite->Size(), Vector2(20, 10));
    const Picture large = sprite->texture->Rasterise(10);
    EXPECT_EQ(large.At(99, 50), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(large.At(100, 50).a, 0);
}

TEST_F(Pictures, ADamagedFileIsOneLogLineAndNoSprite) {
    const std::pair<std::string, std::string> files[] = {{"empty.png", ""},
                                                         {"cut.png", Picture({8, 8}).EncodePng().substr(0, 40)},
                                                         {"text.jpg", "hello"},
                                                         {"sizeless.svg", "<svg width="}};
    for (const auto& [name, bytes] : files) {
        WriteAsset(name, bytes);
        EXPECT_FALSE(Resources::Load<Sprite>(name));
        EXPECT_EQ(kvr::testing::Logged::Take(name), 1);
    }
}

TEST_F(Cameras, MapBetweenWorldAndScreen) {
    const auto camera = Add<Camera>();
    camera->transform().SetPosition({0, 1, -10});
    camera->fieldOfView = 90;
    camera->orthographicSize = 10;
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        const Vector3 point{5, 6, 0};
        const Vector3 onScreen{640 + 180, 360 + 180, 10};
        EXPECT_LT(Distance(camera->WorldToScreenPoint(point), onScreen), 0.01F);
        EXPECT_LT(Distance(camera->ScreenToWorldPoint(onScreen), point), 0.01F);

        const Ray ray = camera->ScreenPointToRay(onScreen);
        EXPECT_NEAR(ray.origin.z, -10 + camera->nearClipPlane, 0.01F);
        EXPECT_TRUE((Bounds{point, Vector3(0.01F)}.IntersectRay(ray)));
        EXPECT_TRUE(camera->Sees(Bounds{point, Vector3(1)}));
        EXPECT_FALSE(camera->Sees(Bounds{{0, 0, -20}, Vector3(1)}));
    }
}

}  // namespace
}  // namespace kvr::engine
