#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kvr::engine {

/// Linked shader programs as the graphics driver handed them out, a file for each, so that a launch need not compile
/// them again. An entry counts only for the driver and the sources that made it. A file that is damaged or foreign is
/// ignored and written afresh, and a folder that is missing, unreadable or read-only costs only the time.
class ProgramCache {
public:
    /// The driver's own form of a linked program.
    struct Binary {
        std::uint32_t format = 0;
        std::string bytes;
    };

    /// `driver` tells the driver apart from any other, and from its other versions. Removes what writes that a kill
    /// cut short left behind.
    ProgramCache(std::filesystem::path folder, std::string driver);

    std::optional<Binary> Find(std::string_view sources) const;
    /// Starts writing the entry on a worker thread, in place of any earlier one. Main thread only.
    void Keep(std::string_view sources, Binary binary) const;
    /// Writes the entry before it returns, for a thread that is a worker already.
    void Write(std::string_view sources, const Binary& binary) const;

private:
    std::string keyOf(std::string_view sources) const;
    static std::string entryOf(const std::string& key, const Binary& binary);
    static void write(const std::filesystem::path& path, std::string_view entry);

    std::filesystem::path folder;
    std::string driver;
};

}  // namespace kvr::engine
