#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/network/http/web_request.h"

namespace kvr::core::WWWUtil {

/// The code in the answer's status line, which must also have a reason.
std::optional<int> TryGetStatusCode(const engine::WebRequest& www);
/// Throws `InvalidOperationException`, which tells why, when there is no code.
int GetStatusCode(engine::WebRequest& www);

/// Escapes the values. A key that would need escaping throws `ArgumentException`.
std::string BuildGetQueryURL(const std::string& baseURL,
                             const std::vector<std::pair<std::string, std::string>>& getQueryParams);

}  // namespace kvr::core::WWWUtil
