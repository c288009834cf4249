#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace kvr::bench {

/// How often this thread has called `new` so far.
std::int64_t AllocationCount();

/// Reports, as the counter "allocations", how often this thread called `new` per iteration while it lived.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state);
    ~AllocationCounter();

private:
    benchmark::State& state;
    std::int64_t before;
};

}  // namespace kvr::bench
