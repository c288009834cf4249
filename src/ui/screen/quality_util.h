#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kvr::ui {

namespace QualityUtil {

/// The names of the product's quality tiers; absent until it declares them.
const std::optional<std::vector<std::string>>& AvailableQualities();
/// Only the first call counts; a later one is warned of.
void SetAvailableQualities(std::vector<std::string> names);

/// Sets the engine's quality level, and answers whether the engine now runs at that level after a change.
bool Apply(int quality);

}  // namespace QualityUtil

}  // namespace kvr::ui
