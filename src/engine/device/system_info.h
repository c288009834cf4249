#pragma once

#include <cstdint>
#include <string>

namespace kvr::engine {

struct GraphicsInfo {
    std::string deviceName;
    int deviceId = 0;
    int memoryMB = 0;
    bool multiThreaded = false;
    /// The shading language's version times ten.
    int shaderLevel = 30;
    int tier = 1;
};

/// The hardware and its operating system. A figure that the machine does not tell is 0.
struct SystemInfo {
    static const SystemInfo& Current();

    std::string deviceModel;
    /// The same from launch to launch, and of no use for recognising the machine outside this app.
    std::string deviceIdentifier;
    std::string operatingSystem;
    std::string processorType;
    int processorCount = 0;
    int processorMHz = 0;
    int systemMemoryMB = 0;
    GraphicsInfo graphics;
};

/// The memory of this process, in bytes.
struct MemoryUsage {
    static MemoryUsage Now();

    /// Taken from the system.
    std::uint64_t total = 0;
    /// The part of `total` that is not in use.
    std::uint64_t free = 0;
    /// What `total` could grow to.
    std::uint64_t max = 0;
};

}  // namespace kvr::engine
