#pragma once

#include <cstdint>

#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace kvr::commands {

/// The memory in use around a clean-up pass, in bytes; both are 0 in a development build.
struct MemoryCleanupEvent {
    std::uint64_t MemoryBefore = 0;
    std::uint64_t MemoryAfter = 0;
};

/// Answers the system's low-memory warning with a clean-up pass, and tells whether the device is a weak one.
class MemoryWatchdog final : public engine::Component {
public:
    static void Describe(engine::Type<MemoryWatchdog>& type);

    bool isMemoryMinSpecDevice() const;
    static bool IsCpuMinSpecDevice();

    /// Starts a pass, unless one is under way.
    void SystemMemoryWarning();

    void OnStart() override;
    void OnFrame() override;

    /// Raised as a pass begins, for listeners to free what they can, and as it ends. Their exceptions are logged.
    engine::Event<> OnMemoryWarningResolution;
    engine::Event<MemoryCleanupEvent> OnPostMemoryWarning;

    bool forceMinSpec = false;

private:
    void resourcesUnloadComplete();

    bool cleanupRunning = false;
    std::uint64_t memoryBefore = 0;
    float nextCommandRegistryPurge = 0;
};

}  // namespace kvr::commands
