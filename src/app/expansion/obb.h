#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/routines/task.h"

namespace kvr::app {

/// Where the expansion file is on the asset server, and where it belongs on the device.
struct ObbPaths {
    std::string remoteUrl;
    std::filesystem::path localPath;
};

/// The folder of the expansion file. When it is out of reach, the first three ask for the storage permission and try
/// once more as a retry; a failed retry is logged.
namespace Obb {

/// Creates the folder and answers it; none when it stays out of reach. Done at once when the folder is in reach;
/// otherwise it asks for the permission and tries again once that is granted, looking every tenth of a second and
/// without holding up the frames. A retry asks for no permission.
engine::Task<std::optional<std::filesystem::path>> InitObbPath(bool isRetry = false);
/// Deletes the other expansion files beside this one.
void DeleteOldObb(const std::filesystem::path& currentObb, bool isRetry = false);
/// Deletes the folder with everything in it; a file by its name stays.
void DeleteObbDir(bool isRetry = false);

/// A failure is logged.
void DeleteFile(const std::filesystem::path& file);
/// 0 when there is no such file.
std::int64_t LengthOf(const std::filesystem::path& file);

}  // namespace Obb

}  // namespace kvr::app
