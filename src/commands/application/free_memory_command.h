#pragma once

#include "commands/base/command.h"

namespace kvr::commands {

enum class FreeMemoryOptions {
    None = 0,
    UnloadUnusedResources = 1,
    /// Hands the heap's free pages back to the system.
    GarbageCollect = 2,
};

constexpr FreeMemoryOptions operator|(FreeMemoryOptions a, FreeMemoryOptions b) {
    return static_cast<FreeMemoryOptions>(static_cast<int>(a) | static_cast<int>(b));
}

/// Frees memory when the app sees fit, as `MemoryWatchdog` does when the system asks.
class FreeMemoryCommand final : public Command {
public:
    explicit FreeMemoryCommand(FreeMemoryOptions options) : freeMemoryOptions(options) {}

    /// The steps before and after the release of unused assets.
    static void DropCaches();
    static void PurgeDeadEntries();

private:
    engine::Routine execute() override;
    bool has(FreeMemoryOptions option) const { return (freeMemoryOptions | option) == freeMemoryOptions; }

    FreeMemoryOptions freeMemoryOptions;
};

}  // namespace kvr::commands
