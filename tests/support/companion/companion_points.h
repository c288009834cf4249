#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "engine/maths/vector.h"

namespace kvr::companion {
class NectraScreenController;
}

// What a test or the bench that plays the shipped app needs to find its way: nothing here depends on the test
// framework, so that the bench runs the app with no more than the app's own code.
namespace kvr::testing::companion_points {

/// The taps that set up a solo game from the landing.
inline constexpr std::initializer_list<std::string_view> SoloSetUp = {"Solo",     "Leader1",  "Continue", "Random",
                                                                      "Continue", "Continue", "Continue", "Begin"};

/// The middle of the control or pile of that name, when a tap there would reach it.
std::optional<engine::Vector2> PointOf(std::string_view name);
companion::NectraScreenController& Screen();

}  // namespace kvr::testing::companion_points
