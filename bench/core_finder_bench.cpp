/*
 * Times repeated look-ups of a service by its interface, once a first look-up has found it on a
 * tagged object.
 */
#include <benchmark/benchmark.h>

#include "allocations.h"
#include "core/services/finder.h"
#include "engine/engine.h"

namespace kvr::core {
namespace {

struct IService {
    virtual ~IService() = default;
};

struct Service : engine::Component, IService {};

void CachedServiceLookUp(benchmark::State& state) {
    engine::Engine engine;
    const auto holder = engine::SceneObject::Create("Services");
    holder->tag = Finder::TAG;
    holder->AddComponent<Service>();
    // Runs ahead of the loop and the counter, so that neither includes the cost of the first
    // search.
    Finder::FindOrThrow<IService>();
    const bench::AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(Finder::TryFind<IService>());
}
BENCHMARK(CachedServiceLookUp);

}  // namespace
}  // namespace kvr::core
