#pragma once

#include "engine/canvas/canvas_element.h"

namespace kvr::engine {

/// The component as a canvas element, or null. It asks the class once, however many objects have one: the tree and
/// layout look at every component of every rectangle.
CanvasElement* AsCanvasElement(Component& component);
const CanvasElement* AsCanvasElement(const Component& component);

}  // namespace kvr::engine
