#pragma once

#include <optional>
#include <string>

#include "core/geometry/screen_rect.h"
#include "engine/drawing/camera.h"

namespace kvr::ui {

namespace CameraUtil {

/// The width and height of the view at a distance, in world units.
engine::Vector2 CameraSizeAtDepth(const engine::Camera& camera, float z);

/// The nearest centre at which an item lies within the range; the middle of the range when the item does not fit.
float positionWithinBounds(float position, float size, float min, float max);
engine::Vector2 PositionWithinScreenRect(const core::ScreenRect& screenRect, engine::Vector2 itemScreenSize,
                                         engine::Vector2 screenPoint);

/// The right and top edges are outside, and depth does not count.
bool IsInViewport(const engine::Camera& cam, engine::Vector3 pos, const engine::Rect& viewport = {0, 0, 1, 1});

/// What is wrong with placing the transform on the screen through the camera, or nothing. This framework finds no
/// fault; a product may check what it needs to.
std::optional<std::string> ValidateScreenTransform(const engine::Transform& transform, const engine::Camera& camera);

}  // namespace CameraUtil

}  // namespace kvr::ui
