#pragma once

#include <optional>
#include <string_view>

#include "engine/maths/vector.h"

namespace kvr::engine {
class Selectable;
}

namespace kvr::testing {

/// The middle of the usable control of that name, when a tap there would reach it and nothing lies over it.
std::optional<engine::Vector2> TapPointOf(std::string_view name);
/// The middle of the control, when a tap there would reach it and nothing lies over it.
std::optional<engine::Vector2> TapPointOf(const engine::Selectable& control);

}  // namespace kvr::testing
