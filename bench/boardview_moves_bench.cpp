#include <benchmark/benchmark.h>

#include <chrono>

#include "allocations.h"
#include "boardview/moves/move_commands.h"
#include "boardview/paths/path_zindle.h"
#include "boardview/piles/pile_view.h"
#include "engine/animation/tween.h"
#include "engine/assets/scenes.h"
#include "engine/drawing/rendering.h"
#include "support/boardview/lit_board.h"
#include "support/engine/screenshots.h"

namespace kvr::boardview {
namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int Moving = 100;
constexpr int Waiting = 20;

/// Two piles, one of 100 cards and one of 20, and a move of the hundred onto the twenty along an arc that lasts a
/// minute, so that every measured frame is one in flight. The twenty make room along the same arc first; its unblock
/// point comes early, so that the hundred follow at once.
struct Board : testing::BoardTest {
    explicit Board(bool presampled, bool drawn = false) {
        if (drawn) {
            testing::OpenOffscreenWindow({1280, 720});
            testing::LightTheBoard(*this);
        }
        paths->path = testing::ArcPath(*this, presampled, 60, 0.002F);
        from = pile(1, -3);
        to = pile(2, 3);
        for (int card = 0; card < Waiting; ++card) to->CreateViews({AddEntity(300 + card, 2)}, nullptr);
        for (int card = 0; card < Moving; ++card) from->CreateViews({AddEntity(100 + card, 1)}, nullptr);
        Step();
    }
    void TestBody() override {}

    Ref<PileView> pile(int number, float x) {
        const auto pile = AddContainer<PileView>(AddEntity(number));
        pile->step = {0, 0.01F, 0.01F};
        pile->bounds = {1, 1, 1};
        pile->transform().SetPosition({x, 0.02F, 0});
        return pile;
    }

    /// What the sequence runner would build once the mirror has moved the hundred.
    void StartTheMove() {
        auto context = std::make_shared<MoveContext>();
        context->start = from;
        context->dest = to;
        context->newSize = to->ViewCount();
        move = std::make_shared<EntitiesMovedGroupCommand>(context);
        for (const Ref<UnitView>& unit : std::vector(from->Views())) {
            to->data->AddChild(unit->data);
            move->AddView(to->data->Children().IndexOf(unit->data), unit);
        }
        executor->Execute(move);
    }

    static int InFlight() {
        int playing = 0;
        for (const auto& path : Scenes::FindComponents<PathZindle>()) playing += path->IsPlaying() ? 1 : 0;
        return playing;
    }

    /// Steps until all 120 paths have started; false if they never do.
    bool StepUntilAllFly() {
        return StepUntil([] { return InFlight() == Moving + Waiting; }, 5);
    }

    Ref<PileView> from;
    Ref<PileView> to;
    std::shared_ptr<EntitiesMovedGroupCommand> move;
};

/// The same hundred cards moved the same way by engine tweens, one to a card.
double tweenFrameSeconds(bool presampled, int frames) {
    Board board(presampled);
    for (const Ref<UnitView>& unit : board.from->Views()) {
        const Vector3 start = unit->transform().Position();
        const Vector3 end = board.to->transform().Position();
        Tween::Between(unit.Get(), start, end, {.duration = 60, .easing = Easing::Linear},
                       [unit](Vector3 at) { unit->transform().SetPosition(at); });
    }
    board.Step(10);
    const auto began = Clock::now();
    board.Step(frames);
    return std::chrono::duration<double>(Clock::now() - began).count() / frames;
}

/// Headless. The counter "times a tween frame" is this frame's time over that of a frame in which tweens move the
/// same cards, measured in the same run.
void FrameInFlight(benchmark::State& state, bool presampled) {
    double seconds = 0;
    {
        Board board(presampled);
        board.StartTheMove();
        if (!board.StepUntilAllFly()) {
            state.SkipWithError("the paths did not all start");
            return;
        }
        board.Step(10);
        {
            const bench::AllocationCounter allocations(state);
            const auto began = Clock::now();
            for (auto _ : state) board.Step();
            seconds =
                std::chrono::duration<double>(Clock::now() - began).count() / static_cast<double>(state.iterations());
        }
        if (Board::InFlight() != Moving + Waiting) state.SkipWithError("a path ended before the measure did");
    }
    const double tween = tweenFrameSeconds(presampled, static_cast<int>(state.iterations()));
    state.counters["tween frame us"] = tween * 1e6;
    state.counters["times a tween frame"] = seconds / tween;
}
BENCHMARK_CAPTURE(FrameInFlight, presampled, true)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK_CAPTURE(FrameInFlight, direct, false)->Unit(benchmark::kMicrosecond)->Iterations(1000);

/// The frame in which the hundred path copies are made and started.
void FrameThatStartsTheMove(benchmark::State& state) {
    for (auto _ : state) {
        Board board(true);
        board.StartTheMove();
        double seconds = 0;
        for (int frame = 0; frame < 320 && Board::InFlight() < Moving + Waiting; ++frame) {
            const int before = Board::InFlight();
            const auto began = Clock::now();
            board.Step();
            if (Board::InFlight() - before >= Moving) {
                seconds = std::chrono::duration<double>(Clock::now() - began).count();
            }
        }
        if (seconds == 0) {
            state.SkipWithError("the hundred did not start in one frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(FrameThatStartsTheMove)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);

/// In an offscreen window, on a lit table, with the cards drawn. The time holds the software renderer's.
void DrawnFrameInFlight(benchmark::State& state) {
    Board board(true, true);
    board.StartTheMove();
    if (!board.StepUntilAllFly()) {
        state.SkipWithError("the paths did not all start");
        return;
    }
    board.Step(10);
    const int before = Rendering::Totals().drawCalls;
    for (auto _ : state) board.Step();
    state.counters["draw calls"] =
        static_cast<double>(Rendering::Totals().drawCalls - before) / static_cast<double>(state.iterations());
}
BENCHMARK(DrawnFrameInFlight)->Unit(benchmark::kMillisecond)->Iterations(200);

/// A unit view spawned from its warm pool and despawned again; "allocations" counts what a pair of them still makes.
void SpawnAndDespawnAWarmUnit(benchmark::State& state) {
    Board board(true);
    const Ref<UnitView> unit = board.views->defaultUnit;
    board.pools->Spawn(unit)->poolable().Despawn();
    const bench::AllocationCounter allocations(state);
    for (auto _ : state) board.pools->Spawn(unit)->poolable().Despawn();
}
BENCHMARK(SpawnAndDespawnAWarmUnit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kvr::boardview
