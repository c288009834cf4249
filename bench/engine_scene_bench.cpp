/*
 * Times two things: an engine frame over many idle components, and the copying of a tree whose
 * parts all refer to its root. Both build their scene before the timed loop, so that its creation
 * is not measured.
 */
#include <benchmark/benchmark.h>

#include "allocations.h"
#include "engine/engine.h"
#include "engine/scene/instantiate.h"

namespace kvr::engine {
namespace {

struct Link : Component {
    static void Describe(Type<Link>& type) { type.Base<Component>().Field("next", &Link::next); }

    Ref<Link> next;
};

Routine waitForEver() {
    for (;;) co_yield NextFrame;
}

void IdleFrame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        const auto component = SceneObject::Create("Idle")->AddComponent<Link>();
        // Picks components 0, 10, 20 and so on: 10,000 objects start 1,000 routines, none of which
        // ever finishes.
        if (i % 10 == 0) component->StartRoutine(waitForEver());
    }
    engine.Step(0.01F);
    const bench::AllocationCounter allocations(state);
    for (auto _ : state) engine.Step(0.01F);
}
BENCHMARK(IdleFrame)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void CopyTemplate(benchmark::State& state) {
    Engine engine;
    const auto root = SceneObject::Create("Root")->AddComponent<Link>();
    for (int i = 1; i < state.range(0); ++i)
        SceneObject::Create("Part", root->transform())->AddComponent<Link>()->next = root;
    for (auto _ : state) {
        const auto copy = Instantiate(root);
        // Each copy is destroyed off the clock, so copies do not pile up over the iterations.
        state.PauseTiming();
        DestroyImmediate(copy->sceneObject());
        engine.Step(0);
        state.ResumeTiming();
    }
}
BENCHMARK(CopyTemplate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kvr::engine
