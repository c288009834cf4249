#pragma once

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace kvr::testing {

/// What may become of a cache's folder between two runs, each by its name: deleted, read-only, or a file in its place.
std::vector<std::pair<const char*, std::function<void()>>> LostFolders(std::filesystem::path folder);

}  // namespace kvr::testing
