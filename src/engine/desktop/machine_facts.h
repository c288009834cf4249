#pragma once

#include <string>

#include "engine/device/system_info.h"

/// What Linux tells of the machine, the user and this process.
namespace kvr::engine::MachineFacts {

/// All but the graphics.
SystemInfo ReadSystem();
MemoryUsage ReadMemory();
/// From the environment, such as "fr-CA"; "en-US" when that names no language.
std::string ReadLocale();

}  // namespace kvr::engine::MachineFacts
