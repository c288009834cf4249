#pragma once

#include <optional>
#include <string_view>

#include "engine/maths/vector.h"

namespace kvr::testing {

/// The middle of the usable control of that name, when a tap there would reach it and nothing lies over it.
std::optional<engine::Vector2> TapPointOf(std::string_view name);

}  // namespace kvr::testing
