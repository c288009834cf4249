/*
 * Measures what the pointer controller adds to a frame, by stepping a board of 200 pieces twice
 * per iteration, with the controller on and then off, and subtracting. The constructor of
 * `CrowdedBoard` plays simulated input that leaves the pointer in the wanted state, and the
 * iterations then repeat frames without new input. A plain ray cast with sorted hits serves as the
 * yardstick for the ratio.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "allocations.h"
#include "engine/drawing/camera.h"
#include "engine/picking/collider.h"
#include "support/playmat/board_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Each value selects the input that `CrowdedBoard` plays; the two touch states also switch the
// device to Android.
enum class PointerState { CursorOff, CursorResting, TouchHeld, Dragging, Pinch };

/// The test scene with 200 pieces in a grid of 20 columns, and the pointer in one of its states.
struct CrowdedBoard : testing::PlaymatBoardTest {
    explicit CrowdedBoard(PointerState pointerState) {
        const bool touch = pointerState == PointerState::TouchHeld || pointerState == PointerState::Pinch;
        if (touch) device->profile.platform = RuntimePlatform::Android;
        DealBoard(200, 2);
        for (int i = 0; i < 200; ++i) {
            // The remainder gives the column and the whole division the row. The pieces' numbers
            // start at 10, so piece 105 is `i` = 95: column 15 and row 4, at x = (15 - 10) * 70 =
            // 350 and y = 4 * 60 - 200 = 40.
            const Vector3 at{static_cast<float>(i % 20 - 10) * 70, static_cast<float>(i / 20) * 60 - 200, 0};
            hand->UpdatePosition(*Piece(10 + i), core::LocalTransform(at, Vector3(1), {}), i);
        }
        StepFor(1.1F);
        const Vector2 onPiece = ScreenPointOf(105);
        switch (pointerState) {
            case PointerState::CursorOff:
                // Two moves, so that the last one is a real movement that ends on the wanted
                // point.
                user.MoveMouse(BareTable() + Vector2(6, 0));
                user.MoveMouse(BareTable());
                break;
            case PointerState::CursorResting:
                user.MoveMouse(onPiece + Vector2(6, 0));
                user.MoveMouse(onPiece);
                // Time passes with the cursor at rest, so that the measured frames show the
                // resting and not the arrival.
                StepFor(0.6F);
                break;
            case PointerState::TouchHeld:
                user.Finger(0, TouchPhase::Began, onPiece);
                StepFor(0.6F);
                break;
            case PointerState::Dragging: {
                std::vector<core::EntityID> targets;
                // All 200 pieces, numbers 10 to 209, become valid targets, the dragged one
                // included.
                for (int i = 0; i < 200; ++i) targets.push_back(Id(10 + i));
                pointer->EnableClickAndDrag({Id(105)});
                monitor->SetValidTargets(std::make_shared<std::vector<core::EntityID>>(std::move(targets)));
                user.MoveMouse(onPiece);
                user.MouseDown();
                // The button is not released, so the drag is still going on while the frames are
                // measured.
                user.MoveMouse(onPiece + Vector2(60, 20));
                user.MoveMouse(onPiece + Vector2(120, 40));
                break;
            }
            case PointerState::Pinch:
                // The fingers land 80 apart, spread to 120 and are not lifted.
                user.Finger(0, TouchPhase::Began, onPiece - Vector2(40, 0));
                user.Finger(1, TouchPhase::Began, onPiece + Vector2(40, 0));
                user.Finger(0, TouchPhase::Moved, onPiece - Vector2(60, 0));
                user.Finger(1, TouchPhase::Moved, onPiece + Vector2(60, 0));
                break;
        }
        // Lets the input above be handled before anything is timed.
        Step(3);
        // Taken once, through the same screen point in all five states, whether or not the pointer
        // is there.
        ray = Camera::Main()->ScreenPointToRay(onPiece);
        // Room up front, which `clear` leaves in place, so that up to 256 hits cost the baseline
        // no reallocation.
        hits.reserve(256);
    }
    void TestBody() override {}

    /// One ray cast through the pointer over the same colliders, its hits sorted by distance.
    void baseline() {
        hits.clear();
        Physics::RaycastAll(ray, hits);
        const Vector3 eye = Camera::Main()->transform().Position();
        // Squared distances sort in the same order as distances and spare the square root.
        std::ranges::sort(hits, {}, [eye](const RaycastHit& hit) { return SqrMagnitude(hit.point - eye); });
        benchmark::DoNotOptimize(hits.data());
    }

    Ray ray;
    std::vector<RaycastHit> hits;
};

double micros(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

/// The controller's own cost per frame: the frame with it enabled less the same frame with it disabled, beside the
/// baseline of one ray cast, and the allocations that the enabled frames add.
void PointerControllerCost(benchmark::State& state, PointerState pointerState) {
    CrowdedBoard board(pointerState);
    Clock::duration on{};
    Clock::duration off{};
    Clock::duration base{};
    std::int64_t allocationsOn = 0;
    std::int64_t allocationsOff = 0;
    std::vector<double> perFrame;
    for (auto _ : state) {
        // Switching comes before the count and the clock are read, so its own cost stays out of
        // both. Running the two frames back to back lets a slow drift of the machine's speed fall
        // on both alike.
        board.pointer->SetEnabled(true);
        std::int64_t before = bench::AllocationCount();
        Clock::time_point start = Clock::now();
        board.Step();
        const Clock::duration enabled = Clock::now() - start;
        allocationsOn += bench::AllocationCount() - before;

        board.pointer->SetEnabled(false);
        before = bench::AllocationCount();
        start = Clock::now();
        board.Step();
        const Clock::duration disabled = Clock::now() - start;
        allocationsOff += bench::AllocationCount() - before;

        start = Clock::now();
        board.baseline();
        base += Clock::now() - start;
        on += enabled;
        off += disabled;
        // Stored after both frames have been counted, so the vector's growth is not charged to the
        // controller. A single difference can be negative through noise.
        perFrame.push_back(micros(enabled - disabled));
    }
    const auto frames = static_cast<double>(state.iterations());
    // With 10,000 iterations, 900 ms on and 700 ms off give 200,000 / 10,000 = 20 us a frame;
    // against a baseline of 5 us the ratio is 4.
    const double controller = (micros(on) - micros(off)) / frames;
    const double baseline = micros(base) / frames;
    state.counters["controller us"] = controller;
    state.counters["baseline us"] = baseline;
    state.counters["ratio"] = controller / baseline;
    state.counters["added allocations"] = static_cast<double>(allocationsOn - allocationsOff) / frames;
    // The cost must not grow as frames go by: the last tenth against the first.
    const std::size_t tenth = std::max<std::size_t>(perFrame.size() / 10, 1);
    double early = 0;
    double late = 0;
    // With 10,000 samples a tenth is 1,000: `early` sums samples 0 to 999 and `late` samples 9,999
    // down to 9,000.
    for (std::size_t i = 0; i < tenth; ++i) {
        early += perFrame[i];
        late += perFrame[perFrame.size() - 1 - i];
    }
    state.counters["late us"] = late / static_cast<double>(tenth);
    state.counters["early us"] = early / static_cast<double>(tenth);
}

// A fixed number of iterations gives all states equally long runs to compare early and late costs
// over.
BENCHMARK_CAPTURE(PointerControllerCost, CursorOffThePieces, PointerState::CursorOff)->Iterations(10000);
BENCHMARK_CAPTURE(PointerControllerCost, CursorResting, PointerState::CursorResting)->Iterations(10000);
BENCHMARK_CAPTURE(PointerControllerCost, TouchHeld, PointerState::TouchHeld)->Iterations(10000);
BENCHMARK_CAPTURE(PointerControllerCost, DragOverValidTargets, PointerState::Dragging)->Iterations(10000);
BENCHMARK_CAPTURE(PointerControllerCost, Pinch, PointerState::Pinch)->Iterations(10000);

}  // namespace
}  // namespace kvr::playmat
