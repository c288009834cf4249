#pragma once

#include <string>

#include "engine/base/event.h"

namespace kvr::core {

// Events that scene data wires to operations, and that hand on one value.

using EventBool = engine::Event<bool>;
using EventFloat = engine::Event<float>;
using EventString = engine::Event<const std::string&>;

}  // namespace kvr::core
