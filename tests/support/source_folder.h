#pragma once

#include <filesystem>

namespace kvr::testing {

/// The root of this checkout, which is also the app's package.
std::filesystem::path SourceFolder();

}  // namespace kvr::testing
