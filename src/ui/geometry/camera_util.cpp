/*
 * Stateless geometry for cameras and the screen. PositionWithinScreenRect applies
 * positionWithinBounds to each axis on its own, so an item that is too wide can be centred across
 * and still be clamped in height.
 */
#include "ui/geometry/camera_util.h"

#include "engine/maths/scalar.h"
#include "engine/scene/transform.h"

namespace kvr::ui {

using namespace engine;

Vector2 CameraUtil::CameraSizeAtDepth(const Camera& camera, float z) {
    const Vector3 diagonal = camera.ViewportToWorldPoint({1, 1, z}) - camera.ViewportToWorldPoint({0, 0, z});
    // The diagonal is in world space; turned into the camera's own axes, its x is the width and
    // its y the height, however the camera is rotated.
    return camera.transform().InverseTransformDirection(diagonal);
}

float CameraUtil::positionWithinBounds(float position, float size, float min, float max) {
    // In the range 0 to 10, a size of 4 at position 1 fits and moves to 2, while a size of 12 gets
    // the middle, 5.
    const bool fits = min < max && size < max - min;
    return fits ? Clamp(position, min + size / 2, max - size / 2) : (min + max) / 2;
}

Vector2 CameraUtil::PositionWithinScreenRect(const core::ScreenRect& screenRect, Vector2 itemScreenSize,
                                             Vector2 screenPoint) {
    return {positionWithinBounds(screenPoint.x, itemScreenSize.x, screenRect.XMin(), screenRect.XMax()),
            positionWithinBounds(screenPoint.y, itemScreenSize.y, screenRect.YMin(), screenRect.YMax())};
}

bool CameraUtil::IsInViewport(const Camera& cam, Vector3 pos, const Rect& viewport) {
    return viewport.Contains(Vector2(cam.WorldToViewportPoint(pos)));
}

std::optional<std::string> CameraUtil::ValidateScreenTransform(const Transform& /*transform*/,
                                                               const Camera& /*camera*/) {
    return std::nullopt;
}

}  // namespace kvr::ui
