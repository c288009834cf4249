/*
 * Compares `PlatformUtil::ReadFrame` with a bare Boost.JSON parse of the same generated text. Both
 * benchmarks take their text from `profileText` and run their loop in `measure`, so at equal
 * arguments the gap between them is what the reading costs beyond a plain parse. Arguments 1, 2
 * and 4 show how the cost grows with size.
 */
#include <benchmark/benchmark.h>

#include <boost/json.hpp>
#include <string>

#include "engine/base/log.h"
#include "online/platform/platform_util.h"

namespace kvr::online {
namespace {

/// A "Profile" frame of 1,000 friends, 200 invitations and 100 blocks, times the benchmark's argument.
std::string profileText(const benchmark::State& state) {
    // An argument of 2 gives 2,000 friends, 400 invitations and 200 blocks.
    const std::int64_t times = state.range(0);
    std::string roster, invitations, blocks;
    for (std::int64_t i = 0; i < 1000 * times; ++i) {
        // The comma goes before each entry but the first. The `std::string` is needed because two
        // literals cannot be added. Every third friend is online, from the first on: 334 of 1,000.
        roster += (i ? "," : "") + std::string(R"({"accountId":"0f8fad5b-d9cb-469f-a165-70867728)") +
                  std::to_string(100000 + i) + R"(","username":"Friend)" + std::to_string(i) +
                  R"(+1234","created":1700000000000,"online":)" + (i % 3 ? "false" : "true") +
                  R"(,"statuses":[{"client":"plon","status":"In Queue"}],"clientActivity":true})";
    }
    for (std::int64_t i = 0; i < 200 * times; ++i) {
        invitations += (i ? "," : "") + std::string(R"({"from":"a)") + std::to_string(i) +
                       R"(","fromUsername":"Inviter)" + std::to_string(i) +
                       R"(+0001","to":"me","toUsername":"Ada+1234","created":1700000000000})";
    }
    for (std::int64_t i = 0; i < 100 * times; ++i) {
        blocks += (i ? "," : "") + std::string(R"({"accountId":"b)") + std::to_string(i) + R"(","username":"Blocked)" +
                  std::to_string(i) + R"(+0002","created":1700000000000})";
    }
    return R"({"c":"Profile","v":{"roster":[)" + roster + R"(],"invitations":{"from":[)" + invitations +
           R"(],"to":[]},"blocks":[)" + blocks + R"(],"maxRosterLimit":5000}})";
}

void measure(benchmark::State& state, const std::string& text, auto work) {
    // `DoNotOptimize` keeps the compiler from dropping a result that nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(work());
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}

void ReadProfileFrame(benchmark::State& state) {
    const std::string text = profileText(state);
    // Tried once outside the timing, so that a refused frame is not measured as a fast one. After
    // the error, the loop in `measure` does not run.
    if (!PlatformUtil::ReadFrame(text)) state.SkipWithError("The frame does not read.");
    measure(state, text, [&] { return PlatformUtil::ReadFrame(text); });
}
BENCHMARK(ReadProfileFrame)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

/// What the reading is measured against: Boost.JSON's own parse of the same text.
void BareParseProfileFrame(benchmark::State& state) {
    const std::string text = profileText(state);
    measure(state, text, [&] { return boost::json::parse(text); });
}
BENCHMARK(BareParseProfileFrame)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kvr::online
