#include "engine/desktop/machine_facts.h"

#include <fmt/core.h>
#include <malloc.h>
#include <sys/utsname.h>
#include <unicode/uloc.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/crypto/digest.h"
#include "engine/crypto/encoding.h"
#include "engine/device/application.h"

namespace kvr::engine::MachineFacts {
namespace {

/// The rest of the file's first line that begins with `key`, without separators and quotes; empty when there is none.
std::string readField(const char* path, std::string_view key = "") {
    constexpr const char* Padding = " \t:=\"";
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(key)) continue;
        line.erase(line.find_last_not_of(Padding) + 1);
        return line.erase(0, line.find_first_not_of(Padding, key.size()));
    }
    return "";
}

std::uint64_t readNumber(const char* path, std::string_view key = "") {
    return std::strtoull(readField(path, key).c_str(), nullptr, 10);
}

std::string orElse(std::string text, std::string fallback) {
    return text.empty() ? fallback : text;
}

int processorMHz() {
    const auto kilohertz = readNumber("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    return static_cast<int>(kilohertz > 0 ? kilohertz / 1000 : readNumber("/proc/cpuinfo", "cpu MHz"));
}

// The machine's own id must stay private, so the app's is a digest of it.
std::string deviceIdentifier(const utsname& system) {
    const std::string machine = orElse(readField("/etc/machine-id"), system.nodename);
    return ToHex(Sha256(fmt::format("{}:{}", Application::Identifier, machine)).substr(0, 16));
}

}  // namespace

SystemInfo ReadSystem() {
    utsname system{};
    uname(&system);
    const std::string distribution = orElse(readField("/etc/os-release", "PRETTY_NAME"), system.machine);
    return {.deviceModel = orElse(readField("/sys/class/dmi/id/product_name"), "PC"),
            .deviceIdentifier = deviceIdentifier(system),
            .operatingSystem = fmt::format("{} {} {}", system.sysname, system.release, distribution),
            .processorType = orElse(readField("/proc/cpuinfo", "model name"), system.machine),
            .processorCount = static_cast<int>(std::thread::hardware_concurrency()),
            .processorMHz = processorMHz(),
            .systemMemoryMB = static_cast<int>(readNumber("/proc/meminfo", "MemTotal") / 1024)};
}

MemoryUsage ReadMemory() {
    const std::uint64_t resident = readNumber("/proc/self/status", "VmRSS") * 1024;
    return {.total = resident,
            .free = std::min<std::uint64_t>(mallinfo2().fordblks, resident),
            .max = resident + readNumber("/proc/meminfo", "MemAvailable") * 1024};
}

std::string ReadLocale() {
    char language[ULOC_LANG_CAPACITY] = {};
    char country[ULOC_COUNTRY_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(nullptr, language, sizeof language - 1, &status);
    uloc_getCountry(nullptr, country, sizeof country - 1, &status);
    if (U_FAILURE(status) || std::string_view(language).size() < 2) return "en-US";
    return *country ? fmt::format("{}-{}", language, country) : language;
}

}  // namespace kvr::engine::MachineFacts
