#pragma once

#include <filesystem>
#include <string>

/// Where the app's files are. An absolute `filename` replaces the folder, so names from outside need checking first.
namespace kvr::core::Paths {

/// Both lie in the persistent data folder.
std::filesystem::path AppDataPath(const std::filesystem::path& filename);
std::filesystem::path LegacyAppDataPath(const std::filesystem::path& filename = {});
/// In the packaged data folder.
std::filesystem::path AssetPath(const std::filesystem::path& filename = {});

/// Empty for the directory itself. Throws `ArgumentException` for a path outside it.
std::string GetRelativePath(const std::filesystem::path& directory, const std::filesystem::path& descendant);

}  // namespace kvr::core::Paths
