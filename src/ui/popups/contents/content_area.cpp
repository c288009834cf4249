/*
 * Works out areas for a root point that is only supposed, without moving any object.
 */
#include "ui/popups/contents/content_area.h"

#include "ui/geometry/canvas_util.h"

namespace kvr::ui::ContentArea {

using namespace engine;

core::ScreenRect OnCanvas(Vector2 rootScreenPosition, const Bounds& bounds, float scale, const Transform& container,
                          const Transform& root, const Canvas& canvas) {
    core::GlobalTransform centred(container);
    // Shifts the container as if the root sat on the canvas origin, keeping their offset:
    // container at 5, root at 3 and canvas at 10 give 12.
    centred.position += canvas.transform().Position() - root.Position();
    return CanvasUtil::GetScreenRectForCanvasBoundsAtRootScreenPosition(rootScreenPosition, bounds, centred, canvas,
                                                                        scale);
}

core::ScreenRect InCamera(Vector2 rootScreenPosition, Bounds bounds, const core::GlobalTransform& pose,
                          const Camera& camera, float depth) {
    // The point is brought into the space of `pose`, since the box is measured there; `pose`
    // itself stays put.
    bounds.center += pose.InverseTransformPoint(camera.ScreenToWorldPoint({rootScreenPosition, depth}));
    return core::ScreenRect::FromTransformedBoundsInCamera(bounds, pose, camera);
}

}  // namespace kvr::ui::ContentArea
