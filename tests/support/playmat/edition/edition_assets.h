#pragma once

#include <filesystem>
#include <vector>

namespace kvr::testing {

/// The test edition's asset folders, which are searched in this order before the app's own.
std::vector<std::filesystem::path> EditionAssetFolders();

/// Writes the texts of a package of the test edition: for each locale the app's own, and the edition's over them.
void WriteEditionTexts(const std::filesystem::path& package);

}  // namespace kvr::testing
