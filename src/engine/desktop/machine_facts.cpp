/*
 * Reads facts about the machine and this process from the kernel's and the distribution's text
 * files, through one small parser, and the user's language from the environment. A file or field
 * that is missing yields an empty text or 0 instead of an error, and callers then choose a
 * fallback. Nothing is cached, so each call reads afresh.
 */
#include "engine/desktop/machine_facts.h"

#include <fmt/core.h>
#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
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
    // For the key "MemTotal", the line "MemTotal:   16384000 kB" gives "16384000 kB". The end is
    // trimmed first, so a key with no value leaves nothing after it and gives an empty text.
    // Without a key, the first line matches whatever it holds.
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(key)) continue;
        line.erase(line.find_last_not_of(Padding) + 1);
        return line.erase(0, line.find_first_not_of(Padding, key.size()));
    }
    return "";
}

// Parsing stops at the first character that is no digit, which drops a unit or a fraction:
// "2400.5" gives 2400. An empty text gives 0.
std::uint64_t readNumber(const char* path, std::string_view key = "") {
    return std::strtoull(readField(path, key).c_str(), nullptr, 10);
}

std::string orElse(std::string text, std::string fallback) {
    return text.empty() ? fallback : text;
}

int processorMHz() {
    // The kernel gives this file in kilohertz, so 3600000 becomes 3600; the fallback is already in
    // megahertz.
    const auto kilohertz = readNumber("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    return static_cast<int>(kilohertz > 0 ? kilohertz / 1000 : readNumber("/proc/cpuinfo", "cpu MHz"));
}

// The machine's own id must stay private, so the app's is a digest of it.
std::string deviceIdentifier(const utsname& system) {
    const std::string machine = orElse(readField("/etc/machine-id"), system.nodename);
    // Changing the app's identifier, the format or the cut would give every machine a new
    // identifier.
    return ToHex(Sha256(fmt::format("{}:{}", Application::Identifier, machine)).substr(0, 16));
}

}  // namespace

SystemInfo ReadSystem() {
    // Zeroed, so that the names are empty texts should `uname` fail.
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
    // The kernel's figures are in units of 1024 bytes, hence the factors. The allocator's free
    // bytes may include pages that are not resident, so they are capped to keep `free` from
    // exceeding `total`.
    return {.total = resident,
            .free = std::min<std::uint64_t>(mallinfo2().fordblks, resident),
            .max = resident + readNumber("/proc/meminfo", "MemAvailable") * 1024};
}

std::string LocaleOf(std::string_view posix) {
    // "language[_territory][.codeset][@modifier]".
    posix = posix.substr(0, posix.find_first_of(".@"));
    const std::string_view language = posix.substr(0, posix.find('_'));
    // Without a "_", `language` is the whole name, and the size check keeps `substr` from starting
    // past its end, which would throw.
    const std::string_view territory = language.size() < posix.size() ? posix.substr(language.size() + 1) : "";
    const auto letters = [](std::string_view text) {
        return std::ranges::all_of(text, [](char each) { return std::isalpha(static_cast<unsigned char>(each)); });
    };
    const auto digits = [](std::string_view text) {
        return std::ranges::all_of(text, [](char each) { return std::isdigit(static_cast<unsigned char>(each)); });
    };
    // "C" is too short and "POSIX" too long. The length must be checked as well, since `letters`
    // is true of an empty text.
    if (language.size() < 2 || language.size() > 3 || !letters(language)) return "en-US";
    std::string locale(language);
    for (char& each : locale) each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
    // Codes that were withdrawn, and that old systems still set.
    for (const auto& [old, current] : {std::pair{"iw", "he"}, {"in", "id"}, {"ji", "yi"}}) {
        // So "iw_IL" becomes "he-IL".
        if (locale == old) locale = current;
    }
    // Two letters or three digits, as in "es_419", which gives "es-419". Any other territory is
    // dropped and the language stands alone.
    if ((territory.size() == 2 && letters(territory)) || (territory.size() == 3 && digits(territory))) {
        locale += '-';
        for (const char each : territory) locale += static_cast<char>(std::toupper(static_cast<unsigned char>(each)));
    }
    return locale;
}

std::string ReadLocale() {
    // The language of messages, as the C library would choose it.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first one with a value decides, even if it names
        // no language: "C" in LC_ALL gives "en-US" whatever LANG says.
        if (value && *value) return LocaleOf(value);
    }
    return LocaleOf("");
}

}  // namespace kvr::engine::MachineFacts
