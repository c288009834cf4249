#pragma once

#include <string>
#include <string_view>

#include "engine/device/system_info.h"

/// What Linux tells of the machine, the user and this process.
namespace kvr::engine::MachineFacts {

/// All but the graphics.
SystemInfo ReadSystem();
MemoryUsage ReadMemory();
/// From the environment, such as "fr-CA"; "en-US" when that names no language.
std::string ReadLocale();
/// A POSIX locale name such as "fr_CA.UTF-8" as a language tag such as "fr-CA"; "en-US" for "C", "POSIX" and any name
/// without a language.
std::string LocaleOf(std::string_view posix);

}  // namespace kvr::engine::MachineFacts
