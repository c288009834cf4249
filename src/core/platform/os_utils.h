#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/device/phone_services.h"

/// The bridge to a desktop's native plug-in. No supported platform has one, so every operation is inert but the one
/// that a phone's services answer.
namespace kvr::core::OSUtils {

inline void Initialize() {}
inline void Shutdown() {}

inline bool LoadCursor(const std::string& /*fileName*/, const std::string& /*identifier*/) {
    return false;
}

inline bool SetCursor(const std::string& /*identifier*/) {
    return false;
}

inline void Minimize() {}
inline void PrintImage(const std::filesystem::path& /*path*/) {}
inline void PrintImage(std::span<const std::uint8_t> /*imageData*/, int /*width*/, int /*height*/) {}
/// Asks that a file be left out of the device's backups.
inline void SetNoBackupFlag(const std::filesystem::path& path) {
    engine::PhoneServices::Current().ExcludeFromBackup(path);
}

}  // namespace kvr::core::OSUtils
