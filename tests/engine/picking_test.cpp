/*
 * Casts rays at boxes built from JSON and checks distance, normal, layer mask and reach, then
 * drives a pointer over a box to see which collider handlers run.
 */
#include "engine/picking/collider.h"
#include "support/engine/input_driver.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using Picking = kvr::testing::EngineTest;

struct PointerLog : Component, IColliderPointerHandler {
    void OnColliderEnter() override { log += "enter "; }
    void OnColliderExit() override { log += "exit "; }
    void OnColliderDown() override { log += "down "; }
    void OnColliderUp() override { log += "up "; }

    std::string log;
};

TEST_F(Picking, ARayFindsTheNearestEnabledBoxWithinItsReachAndMask) {
    const auto far = Build(R"({"Transform": {"position": [0, 0, 10], "scale": [1, 1, 4]}, "BoxCollider": {}})");
    const auto near = Build(R"({"layer": 2, "Transform": {"position": [0, 0, 5]}, "BoxCollider": {}})");
    const Ray ray(Vector3(0), Axis::Forward);
    const auto distance = [&](float reach, int mask) {
        return Physics::Raycast(ray, reach, mask).value_or(RaycastHit{.distance = -1}).distance;
    };
    // The far box is 4 deep around z = 10, so its face is at 8; the near one's is at 4.5, but the
    // default mask leaves out its layer 2. Mask -1 has every bit set.
    EXPECT_FLOAT_EQ(distance(100, Physics::DefaultRaycastLayers), 8);
    EXPECT_FLOAT_EQ(distance(7, Physics::DefaultRaycastLayers), -1);
    EXPECT_FLOAT_EQ(distance(100, -1), 4.5F);
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(distance(100, -1), 8);
}

TEST_F(Picking, TheReleaseGoesToTheColliderThatWasPressed) {
    Build(R"({"Camera": {}})");
    const auto box = Build(R"({"Transform": {"position": [0, 0, 5]}, "BoxCollider": {}})")->AddComponent<PointerLog>();
    kvr::testing::InputDriver(*this).Drag({640, 360}, {10, 10});
    // "exit" comes before "up": the pointer has left the box, yet the release still reaches it.
    EXPECT_EQ(box->log, "enter down exit up ");
}

TEST_F(Picking, ATurnedBoxIsHitOnItsOwnFaceAndNeverFromInside) {
    Build(R"({"Transform": {"position": [0, 0, 5], "rotation": [0, 90, 0]}, "BoxCollider": {"size": [4, 1, 1]}})");
    const auto hit = Physics::Raycast(Ray(Vector3(0), Axis::Forward));
    ASSERT_TRUE(hit);
    // Turned by 90 degrees, the 4-long side lies along z: 5 - 2 = 3. Across x only 0.5 remains
    // either side, so the ray at x = 1 misses.
    EXPECT_NEAR(hit->distance, 3, 1e-4);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4);
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(1, 0, 0), Axis::Forward)));
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0, 0, 5), Axis::Forward)));
}

}  // namespace
}  // namespace kvr::engine
