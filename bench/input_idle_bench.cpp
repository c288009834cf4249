/*
 * Measures what a frame costs the input managers when nothing moves or is pressed. The fixture's
 * constructor builds the whole scene and lets it settle, so the benchmark's loop holds only plain
 * steps, and the allocation counter starts after the set-up.
 */
#include <benchmark/benchmark.h>

#include "allocations.h"
#include "input/register_types.h"
#include "support/content/content_test.h"
#include "support/engine/input_driver.h"

namespace kvr::input {
namespace {

/// All the input managers, with the mouse at rest over one of 200 buttons and over a collider behind them.
struct RestingMouse : testing::ContentTest {
    RestingMouse() {
        RegisterTypes();
        Build(R"({"use": "templates/event_system"})");
        Build(R"({"tag": "FastFind", "InputManager": {}, "ClickDispatcher": {}, "DragDispatcher": {},
            "MultitouchInputManager": {}, "MouseManager": {}, "Camera": {},
            "children": [{"Transform": {"position": [0, 0, 3]}, "BoxCollider": {}}]})");
        Build(R"({"RectTransform": {}, "Canvas": {}, "GridLayoutGroup": {"cellSize": [120, 35]},
            "children": [{"each": 200, "Image": {}, "Button": {"targetGraphic": "."}}]})");
        // The scene gets one frame before the mouse moves, and a further second afterwards, so
        // that the reaction to the move is over before timing starts.
        Step();
        testing::InputDriver(*this).MoveMouse({640, 360});
        StepFor(1);
    }
    void TestBody() override {}
};

void FrameWithoutInputOver200Controls(benchmark::State& state) {
    RestingMouse scene;
    const bench::AllocationCounter allocations(state);
    for (auto _ : state) scene.Step();
}
BENCHMARK(FrameWithoutInputOver200Controls)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kvr::input
