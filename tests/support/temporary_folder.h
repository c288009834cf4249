#pragma once

#include <filesystem>
#include <string_view>

namespace kvr::testing {

/// A new, empty folder that is removed, with its content, when this is dropped.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& Path() const { return path; }
    /// Writes a file below the folder, with the folders that lead to it, and answers its full path.
    std::filesystem::path Write(const std::filesystem::path& file, std::string_view content) const;

private:
    std::filesystem::path path;
};

}  // namespace kvr::testing
