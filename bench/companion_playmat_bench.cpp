#include <benchmark/benchmark.h>
#include <malloc.h>

#include "allocations.h"
#include "engine/drawing/rendering.h"
#include "support/companion/companion_test.h"
#include "support/engine/screenshots.h"

namespace kvr::companion {
namespace {

using namespace engine;

/// A solo game in a window, with a card presented and another discarded.
struct Playmat : testing::CompanionTest {
    explicit Playmat(Vector2Int windowSize = {1280, 720}) {
        Launch();
        Tap(SoloSetUp);
        Tap({"Draw", "Draw"});
        testing::OpenOffscreenWindow(windowSize);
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

void HeapOverAThousandDraws(benchmark::State& state) {
    Playmat playmat({320, 180});
    playmat.DrawQuickly(100);
    const double before = heapKilobytes();
    for (auto _ : state) playmat.DrawQuickly(1000);
    state.counters["KB before"] = before;
    state.counters["KB grown"] = heapKilobytes() - before;
}
BENCHMARK(HeapOverAThousandDraws)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace kvr::companion
