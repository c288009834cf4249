#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvr::engine {

/// Where the files of an asset library come from. Paths are relative and use "/".
class AssetFiles {
public:
    virtual ~AssetFiles() = default;

    /// The folders are searched in order, and no path leads out of them.
    static std::unique_ptr<AssetFiles> InFolders(std::vector<std::filesystem::path> folders);
    /// Throws `FormatException` for a damaged zip, one with a path that leaves it, and one of an absurd size.
    static std::unique_ptr<AssetFiles> InZip(std::string_view bytes);

    virtual bool Contains(const std::string& path) const = 0;
    /// Throws `IOException` when the file is missing or unreadable.
    virtual std::string Read(const std::string& path) const = 0;
    /// The paths of all files below a folder, or of all files for an empty one; sorted.
    virtual std::vector<std::string> List(const std::string& folder) const = 0;
};

/// False for a path that is empty or absolute, or that has a ".." step, a backslash or a null character.
bool StaysInside(std::string_view path);

}  // namespace kvr::engine
