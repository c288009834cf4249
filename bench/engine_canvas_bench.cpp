/*
 * Times a screen of 200 captioned buttons in two states: with a layout that changes on every pass,
 * and with nothing changed between frames. Both benchmarks start from the same screen, already
 * built and stepped once, and report draw calls beside the time.
 */
#include <benchmark/benchmark.h>

#include "allocations.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/layout/grid_layout_group.h"
#include "engine/drawing/rendering.h"
#include "support/engine/screenshots.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

/// A window with a grid of 200 captioned, rounded buttons, drawn once.
struct BusyScreen : testing::EngineTest {
    BusyScreen() {
        testing::OpenOffscreenWindow({1280, 720});
        grid =
            Build(R"({"RectTransform": {}, "Canvas": {}, "GridLayoutGroup": {"cellSize": [120, 30], "spacing": [6, 5]},
            "children": [{"each": 200, "Image": {"color": "$teal", "cornerRadius": 8, "borderWidth": 1},
                          "children": [{"Label": {"text": "Button ${number}", "alignment": "MiddleCenter"}}]}]})")
                ->GetComponent<GridLayoutGroup>();
        Step();
    }
    void TestBody() override {}

    Ref<GridLayoutGroup> grid;
};

void LayOutAndBatch200Controls(benchmark::State& state) {
    BusyScreen screen;
    int drawCalls = 0;
    for (auto _ : state) {
        // Alternates between 6 and 7, so that every pass meets a spacing that differs from the
        // last one.
        screen.grid->spacing.x = screen.grid->spacing.x == 6 ? 7 : 6;
        Canvas::UpdateAll();
        drawCalls = Rendering::Batch();
    }
    state.counters["draw calls"] = drawCalls;
}
BENCHMARK(LayOutAndBatch200Controls)->Unit(benchmark::kMicrosecond);

void UnchangedFrameOf200Controls(benchmark::State& state) {
    BusyScreen screen;
    const int before = Rendering::Totals().drawCalls;
    {
        // The inner block ends the count before the draw calls are stored below.
        const bench::AllocationCounter allocations(state);
        for (auto _ : state) screen.Step();
    }
    // A total over all iterations, not a figure per frame: 0 means that no frame drew anything.
    state.counters["draw calls"] = Rendering::Totals().drawCalls - before;
}
BENCHMARK(UnchangedFrameOf200Controls)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kvr::engine
