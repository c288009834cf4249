#pragma once

#include <string>

#include "engine/base/ordered_map.h"

/// How the client names itself to servers. The start-up sets it, before any request is sent.
namespace kvr::core::ClientVersion {

/// "0.0.0.0" until set.
std::string Version();
void SetVersion(std::string version);
/// "unknown" until set.
std::string Client();
void SetClient(std::string client);

/// The headers that every web request of the app carries.
engine::OrderedMap<std::string, std::string>& defaultHeaders();

}  // namespace kvr::core::ClientVersion
