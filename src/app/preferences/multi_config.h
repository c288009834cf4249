#pragma once

#include <filesystem>

namespace kvr::app::MultiConfig {

inline constexpr const char* FileName = "game.cfg";

/// Copies the packaged configuration file into the data folder, and answers that folder.
/// When there is none to copy, that is logged, and the copy of an earlier launch stays.
std::filesystem::path GetDirectory();

}  // namespace kvr::app::MultiConfig
