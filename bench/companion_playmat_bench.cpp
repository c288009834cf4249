#include <benchmark/benchmark.h>
#include <malloc.h>

#include "allocations.h"
#include "engine/drawing/rendering.h"
#include "support/companion/companion_test.h"
#include "support/engine/screenshots.h"

namespace kvr::companion {
namespace {

using namespace engine;

/// A solo game, in a window unless it has no size, with a card presented and another discarded.
struct Playmat : testing::CompanionTest {
    explicit Playmat(std::optional<Vector2Int> windowSize = Vector2Int(1280, 720)) {
        Launch();
        Tap(SoloSetUp);
        Tap({"Draw", "Draw"});
        if (windowSize) testing::OpenOffscreenWindow(*windowSize);
        StepFor(1);
    }
    void TestBody() override {}

    void BeginDraw() {
        while (!PointOf("Draw")) Step();
        input.Click(*PointOf("Draw"));
    }

    /// In the longest frames that the app takes, since only the outcome matters.
    void DrawQuickly(int cards) {
        for (int card = 0; card < cards; ++card) {
            BeginDraw();
            while (!Screen().readyForAction) runningEngine->Step(0.25F);
            device->speakers.sounds.clear();
        }
    }
};

double heapKilobytes() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1024;
}

void StillPlaymatFrame(benchmark::State& state) {
    Playmat playmat;
    const int before = Rendering::Totals().drawCalls;
    {
        const bench::AllocationCounter allocations(state);
        for (auto _ : state) playmat.Step();
    }
    state.counters["draw calls"] = Rendering::Totals().drawCalls - before;
}
BENCHMARK(StillPlaymatFrame)->Unit(benchmark::kMicrosecond);

/// The CPU column is the main thread's: our own work and the graphics driver's calls. The time also holds the wait for
/// a software renderer's threads.
void FrameOfACardsMove(benchmark::State& state) {
    Playmat playmat;
    for (auto _ : state) {
        if (Playmat::Screen().readyForAction) {
            state.PauseTiming();
            playmat.BeginDraw();
            state.ResumeTiming();
        }
        playmat.Step();
    }
    state.counters["draw calls"] = Rendering::Batch();
}
BENCHMARK(FrameOfACardsMove)->Unit(benchmark::kMillisecond)->Iterations(500);

/// In a window the heap also holds a software renderer's buffers, which come and go by tens of megabytes.
void HeapOverAThousandDraws(benchmark::State& state, std::optional<Vector2Int> windowSize) {
    Playmat playmat(windowSize);
    playmat.DrawQuickly(100);
    const double before = heapKilobytes();
    for (auto _ : state) playmat.DrawQuickly(1000);
    state.counters["KB before"] = before;
    state.counters["KB grown"] = heapKilobytes() - before;
}
BENCHMARK_CAPTURE(HeapOverAThousandDraws, headless, std::nullopt)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(HeapOverAThousandDraws, window, Vector2Int(320, 180))->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace kvr::companion
