#pragma once

#include <string>

namespace kvr::core {

namespace DeviceUniqueIdentifier {

/// The identity of this installation, kept in the preferences. On a desktop it starts as the system's identifier,
/// elsewhere as a random GUID.
const std::string& ID();

}  // namespace DeviceUniqueIdentifier

namespace KVRSystemInfo {

inline const std::string& deviceUniqueIdentifier() {
    return DeviceUniqueIdentifier::ID();
}

}  // namespace KVRSystemInfo
}  // namespace kvr::core
