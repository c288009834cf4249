#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kvr::testing {

/// The bytes of a zip that holds these (path, content) pairs.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace kvr::testing
