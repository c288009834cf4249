#pragma once

#include "ui/popups/gryt.h"

/// The part of the screen that a content's box would cover, were the content's root at a screen point.
namespace kvr::ui::ContentArea {

/// The box is in the space of `container`, which moves with `root`.
core::ScreenRect OnCanvas(engine::Vector2 rootScreenPosition, const engine::Bounds& bounds, float scale,
                          const engine::Transform& container, const engine::Transform& root,
                          const engine::Canvas& canvas);

/// The box is in the space of `pose`, whose origin goes to the point, `depth` in front of the camera.
core::ScreenRect InCamera(engine::Vector2 rootScreenPosition, engine::Bounds bounds, const core::GlobalTransform& pose,
                          const engine::Camera& camera, float depth);

}  // namespace kvr::ui::ContentArea
