#include <benchmark/benchmark.h>

#include "allocations.h"
#include "rules/base/chained_action.h"
#include "rules/base/event_reactor.h"
#include "rules/reactions/action_decorators.h"
#include "support/rules/played_match.h"
#include "support/rules/rules_test.h"

namespace kvr::rules {
namespace {

using kvr::testing::TestMatch;

/// A headless engine with the rules' types and a match of the test edition.
struct Edition {
    Edition() {
        engine::Time::UseHandClock();
        kvr::testing::RegisterRulesTypes();
        match = TestMatch::Create(5);
    }

    engine::Engine engine;
    std::shared_ptr<TestMatch> match;
};

ContextPtr fourParameters(const EntityPtr& source) {
    auto context = std::make_shared<Context>(source);
    for (const char* name : {"a", "b", "c", "d"}) context->Parameters().insert_or_assign(name, 1);
    return context;
}

/// A chain of no-ops, nested `depth` deep, with `count` no-ops in all.
ActionPtr chainOf(const MatchPtr& match, std::int64_t count, std::int64_t depth) {
    const std::int64_t perLevel = count / depth;
    ActionList actions;
    actions.reserve(static_cast<std::size_t>(perLevel));
    for (std::int64_t index = 0; index < perLevel; ++index) actions.push_back(MakeAction<NoopAction>(match));
    ActionPtr chain = MakeAction<ChainedAction>(match, std::move(actions));
    for (std::int64_t level = 1; level < depth; ++level) {
        ActionList outer;
        outer.reserve(static_cast<std::size_t>(perLevel) + 1);
        outer.push_back(chain);
        for (std::int64_t index = 0; index < perLevel; ++index) outer.push_back(MakeAction<NoopAction>(match));
        chain = MakeAction<ChainedAction>(match, std::move(outer));
    }
    return chain;
}

/// Each iteration is one no-op run by the match thread, as a child of chains `range(1)` deep.
void ChainedNoops(benchmark::State& state) {
    Edition edition;
    const std::int64_t count = state.range(0);
    const std::int64_t depth = state.range(1);
    {
        // Making the actions counts too.
        const bench::AllocationCounter allocations(state);
        for (auto _ : state) {
            state.PauseTiming();
            const ActionPtr chain =
                chainOf(edition.match, count, depth)->WithContext(fourParameters(edition.match->Playmat));
            state.ResumeTiming();
            edition.match->Run(Match::MAIN_THREAD, chain);
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    benchmark::Counter& allocations = state.counters["allocations"];
    allocations.value /= static_cast<double>(count);
}
BENCHMARK(ChainedNoops)->Args({1000, 1})->Args({100000, 1})->Args({100000, 1000})->Unit(benchmark::kMillisecond);

engine::Routine bare() {
    co_return;
}

/// The same number of bare routines, each made and stepped to its end by hand.
void BareRoutines(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    for (auto _ : state) {
        for (std::int64_t index = 0; index < count; ++index) {
            engine::Routine routine = bare();
            while (routine.MoveNext()) {
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BareRoutines)->Arg(100000)->Unit(benchmark::kMillisecond);

/// Firing one event among that many registrations, one of which it fires.
void FireAmongRegistrations(benchmark::State& state) {
    Edition edition;
    EventReactor reactor;
    for (std::int64_t index = 0; index < state.range(0); ++index) {
        reactor.When(std::make_shared<Event>(index == 0 ? "Fired" : "Other"), MakeAction<NoopAction>(edition.match));
    }
    const Event fired("Fired");
    for (auto _ : state) benchmark::DoNotOptimize(reactor.FireEvent(fired));
}
BENCHMARK(FireAmongRegistrations)->Arg(1000)->Arg(10000);

/// A whole match of the test edition, one seat automated and one answering by rule.
void WholeMatch(benchmark::State& state) {
    Edition edition;
    std::int64_t messages = 0;
    for (auto _ : state) {
        std::vector<std::string> log;
        kvr::testing::PlayedMatch played(static_cast<int>(state.iterations()) + 1, log);
        played.Start();
        while (!played.Ended()) edition.engine.Step(1.0F / 64);
        messages += played.messages;
    }
    state.counters["messages"] = benchmark::Counter(static_cast<double>(messages), benchmark::Counter::kIsRate);
    state.counters["matches"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(WholeMatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kvr::rules
