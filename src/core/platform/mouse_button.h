/*
 * Numbers three mouse buttons; a new one also belongs in the Boost list.
 */
#pragma once

#include <boost/describe/enum.hpp>

namespace kvr::core {

enum class MouseButton { LEFT = 0, RIGHT = 1, MIDDLE = 2 };
BOOST_DESCRIBE_ENUM(MouseButton, LEFT, RIGHT, MIDDLE)

}  // namespace kvr::core
