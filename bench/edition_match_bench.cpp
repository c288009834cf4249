#include <benchmark/benchmark.h>

#include <algorithm>

#include "allocations.h"
#include "support/playmat/edition/edition_replay.h"

namespace kvr::testing {
namespace {

/// A replay that did not go as recorded ends the benchmark with its reason.
bool counts(benchmark::State& state, const EditionReplay& run) {
    if (run.error.empty()) return true;
    state.SkipWithError(run.error.c_str());
    return false;
}

void report(benchmark::State& state, const std::vector<EditionReplay>& runs) {
    if (runs.empty()) return;
    EditionReplay sum;
    for (const EditionReplay& run : runs) {
        sum.clientSeconds += run.clientSeconds;
        sum.codecSeconds += run.codecSeconds;
        sum.mainSeconds += run.mainSeconds;
        sum.messages += run.messages;
        sum.frames += run.frames;
        sum.allocations += run.allocations;
        sum.codecAllocations += run.codecAllocations;
    }
    const auto messages = static_cast<double>(sum.messages);
    state.counters["messages"] = static_cast<double>(runs.front().messages);
    state.counters["client_us_per_message"] = sum.clientSeconds * 1e6 / messages;
    state.counters["main_thread_us_per_message"] = sum.mainSeconds * 1e6 / messages;
    state.counters["codec_us_per_message"] = sum.codecSeconds * 1e6 / messages;
    state.counters["frames_per_message"] = static_cast<double>(sum.frames) / messages;
    state.counters["allocations_per_message"] = static_cast<double>(sum.allocations) / messages;
    state.counters["codec_allocations_per_message"] = static_cast<double>(sum.codecAllocations) / messages;
}

/// One seeded match of `range(0)` turns each, recorded once and replayed to a new client in each iteration, on the
/// board when `range(1)` is 1; the time is the client's processor time for the whole match. Without the board nothing
/// moves the mirror's entities: the client plays the states, the offers and the end, which shows what the board adds.
void ReplayAnEditionMatch(benchmark::State& state) {
    EditionReplayTable table(static_cast<int>(state.range(0)));
    const EditionRecording recording = RecordEditionMatch(table, 41);
    std::vector<EditionReplay> runs;
    for (auto _ : state) {
        const EditionReplay run = ReplayEditionMatch(table, recording, state.range(1) != 0, bench::AllocationCount);
        if (!counts(state, run)) return;
        state.SetIterationTime(run.clientSeconds);
        runs.push_back(run);
    }
    report(state, runs);
}
BENCHMARK(ReplayAnEditionMatch)
    ->ArgNames({"turns", "board"})
    ->Args({15, 1})
    ->Args({30, 1})
    ->Args({15, 0})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// The same seed at 15 and at 30 turns each, replayed in turn on the board; "ratio" is the longer match's least
/// processor time over the shorter one's, which may be at most 2.2.
void ThirtyTurnsAgainstFifteen(benchmark::State& state) {
    EditionReplayTable shorter(15);
    EditionReplayTable longer(30);
    const EditionRecording shortMatch = RecordEditionMatch(shorter, 41);
    const EditionRecording longMatch = RecordEditionMatch(longer, 41);
    double shortBest = 1e9;
    double longBest = 1e9;
    for (auto _ : state) {
        const EditionReplay shortRun = ReplayEditionMatch(shorter, shortMatch, true, bench::AllocationCount);
        const EditionReplay longRun = ReplayEditionMatch(longer, longMatch, true, bench::AllocationCount);
        if (!counts(state, shortRun) || !counts(state, longRun)) return;
        shortBest = std::min(shortBest, shortRun.clientSeconds);
        longBest = std::min(longBest, longRun.clientSeconds);
        state.SetIterationTime(shortRun.clientSeconds + longRun.clientSeconds);
    }
    const double ratio = longBest / shortBest;
    state.counters["ratio"] = ratio;
    state.counters["short_messages"] = static_cast<double>(shortMatch.Bodies().size());
    state.counters["long_messages"] = static_cast<double>(longMatch.Bodies().size());
    if (ratio > 2.2) state.SkipWithError("A match of 30 turns each costs more than 2.2 times one of 15.");
}
BENCHMARK(ThirtyTurnsAgainstFifteen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kvr::testing
