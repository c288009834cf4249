#pragma once

#include "core/geometry/bounds_util.h"
#include "core/geometry/screen_rect.h"
#include "engine/canvas/canvas.h"

namespace kvr::ui {

/// Between screen pixels, which count from the lower left, and the units of a root canvas that covers the screen,
/// which count from its centre.
namespace CanvasUtil {

using core::ScreenRect;
using engine::Canvas;
using engine::Vector2;

Vector2 ScreenPointToCanvasPoint(Vector2 screenPoint, const Canvas& canvas);
engine::Rect ScreenRectToCanvasRect(const ScreenRect& screenRect, const Canvas& canvas);
ScreenRect CanvasRectToScreenRect(const engine::Rect& canvasRect, const Canvas& canvas);
/// For a size or an offset.
Vector2 CanvasVectorToScreenVector(Vector2 canvasVector, const Canvas& canvas);

/// The largest part of the box that any camera shows. Throws `MissingReference` without one.
engine::Rect GetCanvasRect(const engine::Ref<core::BehaviourBounds>& bounds, const Canvas& canvas);
/// Maps only the least and the greatest corner, so a rotated container may give a negative size.
engine::Rect GetBoundsAsCanvasRect(const engine::Bounds& bounds, const core::GlobalTransform& boundsContainer,
                                   const Canvas& canvas);
engine::Rect GetBoundsAsCanvasRect(const engine::Bounds& bounds, const engine::Transform& boundsContainer,
                                   const Canvas& canvas);
/// The area that content laid out around the canvas's centre would take, scaled, with its root at a screen point.
ScreenRect GetScreenRectForCanvasBoundsAtRootScreenPosition(Vector2 rootScreenPosition,
                                                            const engine::Bounds& targetBounds,
                                                            const core::GlobalTransform& boundsContainerTransform,
                                                            const Canvas& canvas, float targetScale);

/// The nearest centre at which the element lies within the boundary. Where it does not fit, it is centred.
Vector2 PositionRectWithinRect(const ScreenRect& elementRect, const ScreenRect& boundaryRect);
Vector2 PositionRectWithinRect(const engine::Rect& elementRect, const engine::Rect& boundaryRect);
/// How far a rectangle sticks out: negative at the left or bottom. One that does not fit throws or, with the flag,
/// gives the distance between the centres.
Vector2 GetScreenRectOutOfBoundsDimensions(const ScreenRect& smallerRect, const ScreenRect& boundaryRect,
                                           bool overExtendFailsSilently = false);

}  // namespace CanvasUtil

}  // namespace kvr::ui
