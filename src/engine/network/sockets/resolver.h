#pragma once

#include <stop_token>
#include <string>
#include <vector>

namespace kvr::engine {

/// The IPv6 and IPv4 addresses of a host as text, best first. Blocks until they are known or `stop` is requested.
/// Throws `SocketException` (`HostNotFound`, `Interrupted`), or `ArgumentNullException` for an empty name.
std::vector<std::string> ResolveHost(const std::string& host, std::stop_token stop = {});

}  // namespace kvr::engine
