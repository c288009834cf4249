/*
 * Derives used and free memory from the engine's figures and folds them into running extremes. The
 * two getters take separate readings, so the values stored by one update may differ slightly in
 * time.
 */
#include "core/diagnostics/memory_tracker.h"

#include <algorithm>

#include "engine/device/application.h"
#include "engine/device/system_info.h"

namespace kvr::core {

std::uint64_t MemoryTracker::GetCurrentMemoryUsage() {
    const auto usage = engine::MemoryUsage::Now();
    // Unsigned subtraction would wrap, so 100 free of a total of 80 gives 0.
    return usage.total - std::min(usage.free, usage.total);
}

std::uint64_t MemoryTracker::GetFreeMemory() {
    const auto usage = engine::MemoryUsage::Now();
    return usage.max - std::min(usage.total, usage.max);
}

std::uint64_t MemoryTracker::GetReportableMemoryUsage() {
    return engine::Application::IsDevelopmentBuild() ? 0 : GetCurrentMemoryUsage();
}

void MemoryTracker::UpdateMemory() {
    CurrentMemoryUsage = GetCurrentMemoryUsage();
    FreeMemory = GetFreeMemory();
    // A minimum of 0 counts as unset, so the next reading replaces it.
    if (MinMemoryUsage == 0 || CurrentMemoryUsage < MinMemoryUsage) MinMemoryUsage = CurrentMemoryUsage;
    MaxMemoryUsage = std::max(MaxMemoryUsage, CurrentMemoryUsage);
}

}  // namespace kvr::core
