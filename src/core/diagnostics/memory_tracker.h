#pragma once

#include <cstdint>

namespace kvr::core {

/// The app's memory use and its extremes, in bytes.
class MemoryTracker {
public:
    static std::uint64_t GetCurrentMemoryUsage();
    /// How much more the app could take from the system.
    static std::uint64_t GetFreeMemory();
    /// 0 in a development build, whose figures would mislead.
    static std::uint64_t GetReportableMemoryUsage();
    /// No profiler is built in, so it is 0.
    static std::uint64_t GetCurrentProfilerMemoryUsage() { return 0; }

    /// Takes a reading.
    void UpdateMemory();
    void Reset() { *this = {}; }

    std::uint64_t CurrentMemoryUsage = 0;
    std::uint64_t FreeMemory = 0;
    /// 0 before the first reading.
    std::uint64_t MinMemoryUsage = 0;
    std::uint64_t MaxMemoryUsage = 0;
    /// Stays 0, as `GetCurrentProfilerMemoryUsage` is.
    std::uint64_t ProfilerMemoryUsage = 0;
};

}  // namespace kvr::core
