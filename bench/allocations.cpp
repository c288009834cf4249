/*
 * Replaces the global `new` and `delete` with versions over malloc and free that count each `new`
 * per thread, so that an AllocationCounter can report the difference between its construction and
 * its destruction.
 */
#include "allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::int64_t allocationCount = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++allocationCount;
    // malloc may answer a size of 0 with null, which would pass for a failure here, so one byte is
    // asked for instead.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace kvr::bench {

std::int64_t AllocationCount() {
    return allocationCount;
}

AllocationCounter::AllocationCounter(benchmark::State& state) : state(state), before(allocationCount) {}

AllocationCounter::~AllocationCounter() {
    const auto made = static_cast<double>(allocationCount - before);
    state.counters["allocations"] = {made, benchmark::Counter::kAvgIterations};
}

}  // namespace kvr::bench
