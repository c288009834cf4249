#pragma once

#include <optional>

#include "engine/maths/vector.h"

namespace kvr::testing {

/// The middle of the entry of that index in the drop-down list that is open, where a tap would reach it.
std::optional<engine::Vector2> EntryPointOf(int index);

}  // namespace kvr::testing
