/*
 * Runs a clean-up pass when the system reports low memory, and purges the command registry on a
 * timer. A pass has two halves: SystemMemoryWarning raises the first event, drops caches and
 * starts the unload, and resourcesUnloadComplete finishes when that is done. cleanupRunning spans
 * both and keeps passes from overlapping.
 */
#include "commands/application/memory_watchdog.h"

#include <utility>

#include "commands/application/free_memory_command.h"
#include "commands/base/command_registry.h"
#include "core/diagnostics/memory_tracker.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/device/system_info.h"
#include "engine/routines/main_thread.h"
#include "engine/time/time.h"

namespace kvr::commands {

using namespace engine;

namespace {

constexpr int lowMemoryMB = 768;
constexpr int LOW_CPU_FREQUENCY = 1500;
constexpr int LOW_CORE_COUNT = 2;
// In unscaled seconds: 10000 is about 2 hours 47 minutes.
constexpr float COMMAND_REGISTRY_PURGE_FREQUENCY = 10000;

}  // namespace

void MemoryWatchdog::Describe(Type<MemoryWatchdog>& type) {
    type.Base<Component>().Field("forceMinSpec", &MemoryWatchdog::forceMinSpec);
}

bool MemoryWatchdog::isMemoryMinSpecDevice() const {
    return forceMinSpec || SystemInfo::Current().systemMemoryMB < lowMemoryMB;
}

bool MemoryWatchdog::IsCpuMinSpecDevice() {
    const SystemInfo& system = SystemInfo::Current();
    // Both must hold: 1400 MHz with 2 cores is weak, 1400 MHz with 4 cores is not, nor is 1500 MHz
    // with 2.
    return system.processorMHz < LOW_CPU_FREQUENCY && system.processorCount <= LOW_CORE_COUNT;
}

void MemoryWatchdog::OnStart() {
    nextCommandRegistryPurge = Time::Unscaled() + COMMAND_REGISTRY_PURGE_FREQUENCY;
    Application::LowMemory().Add(this, &MemoryWatchdog::SystemMemoryWarning);
}

void MemoryWatchdog::OnFrame() {
    if (Time::Unscaled() < nextCommandRegistryPurge) return;
    nextCommandRegistryPurge = Time::Unscaled() + COMMAND_REGISTRY_PURGE_FREQUENCY;
    CommandRegistry::PurgeDeadCommands();
}

void MemoryWatchdog::SystemMemoryWarning() {
    if (std::exchange(cleanupRunning, true)) return;
    // Read before the listeners run, so that what they free shows in the difference.
    memoryBefore = core::MemoryTracker::GetReportableMemoryUsage();
    OnMemoryWarningResolution.RaiseGuarded(Log::CurrentException);
    FreeMemoryCommand::DropCaches();
    // The component may be destroyed before the unload ends, so the callback checks its reference
    // first.
    PostWhenDone(Resources::UnloadUnused(), [self = Ref(this)] {
        if (self) self->resourcesUnloadComplete();
    });
}

void MemoryWatchdog::resourcesUnloadComplete() {
    cleanupRunning = false;
    Log::Guard(FreeMemoryCommand::PurgeDeadEntries);
    OnPostMemoryWarning.RaiseGuarded(Log::CurrentException,
                                     {memoryBefore, core::MemoryTracker::GetReportableMemoryUsage()});
}

}  // namespace kvr::commands
