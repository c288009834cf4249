/*
 * Times basic operations of the data model: reading a version through its interface, looking up an
 * attribute, polling views whose models stay unchanged, and filling and searching a map. The map
 * benchmark has a twin that does the same with std::unordered_map, for comparison at each size.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <unordered_map>

#include "allocations.h"
#include "data/attributes/attribute_sets.h"
#include "data/attributes/rv_attributes.h"
#include "data/containers/versioned_map.h"
#include "data/views/versioned_view.h"
#include "engine/engine.h"

namespace kvr::data {
namespace {

void VersionRead(benchmark::State& state) {
    VersionedList<int> list;
    core::IVersionedModel* model = &list;
    // Keeps the compiler from knowing which object the pointer leads to, so that it cannot resolve
    // the call in the loop beforehand.
    benchmark::DoNotOptimize(model);
    const bench::AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(model->Version());
}
BENCHMARK(VersionRead);

void AttributeLookUp(benchmark::State& state) {
    const ReadOnlyAttributes attributes;
    // Asks for each definition once before counting starts, so that anything a first look-up sets
    // up is left out.
    for (const IAttributeDefinition* definition : RVAttributes::DefinitionsList()) attributes.GetAttribute(*definition);
    const bench::AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(attributes.GetAttribute(RVAttributes::Points)->Value().has_value());
}
BENCHMARK(AttributeLookUp);

struct IdleView : VersionedView<VersionedList<int>> {
    void dirtyUpdate() override {}
};

void PollUnchangedViews(benchmark::State& state) {
    engine::Engine running;
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject::Create("View")->AddComponent<IdleView>()->SetModel(std::make_shared<VersionedList<int>>());
    }
    // The views have just been given their models, so their first frame is kept out of the timing.
    running.Step(0);
    for (auto _ : state) running.Step(0);
}
BENCHMARK(PollUnchangedViews)->Arg(10'000)->Unit(benchmark::kMicrosecond);

std::vector<int> randomKeys(std::int64_t count) {
    std::vector<int> keys(static_cast<std::size_t>(count));
    // The default seed gives both map benchmarks the same keys in every run. The generator yields
    // 1 to 2147483646, which fits an int, and repeats none within a million.
    std::ranges::generate(keys, [random = std::minstd_rand()]() mutable { return static_cast<int>(random()); });
    return keys;
}

void VersionedMapFillAndFind(benchmark::State& state) {
    const std::vector<int> keys = randomKeys(state.range(0));
    for (auto _ : state) {
        // Made anew in each iteration, so the time includes growing the map and freeing it.
        VersionedMap<int, int> map;
        for (int key : keys) map.SetAt(key, key);
        for (int key : keys) benchmark::DoNotOptimize(map.TryGetValue(key));
    }
}
BENCHMARK(VersionedMapFillAndFind)->RangeMultiplier(10)->Range(1'000, 1'000'000)->Unit(benchmark::kMicrosecond);

void UnorderedMapFillAndFind(benchmark::State& state) {
    const std::vector<int> keys = randomKeys(state.range(0));
    for (auto _ : state) {
        std::unordered_map<int, int> map;
        for (int key : keys) map.insert_or_assign(key, key);
        for (int key : keys) benchmark::DoNotOptimize(map.find(key));
    }
}
BENCHMARK(UnorderedMapFillAndFind)->RangeMultiplier(10)->Range(1'000, 1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kvr::data
