#pragma once

#include <vector>

#include "engine/drawing/camera.h"
#include "engine/drawing/drawable.h"

namespace kvr::engine {

/// What a camera shows, or without one the overlay, in the order of drawing: by sorting order, then from back to
/// front. Of two things, the one in front is that on the camera's side of a plane between them, which stays right
/// where distances mislead: for a card that is lifted over a nearer one, or that lies on a large table.
std::vector<Drawable*> DrawOrderFor(const Camera* camera);

}  // namespace kvr::engine
