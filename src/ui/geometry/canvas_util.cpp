/*
 * Converts points, sizes and rectangles between screen pixels and canvas units, and measures or
 * corrects how one rectangle lies within another. Points need both a scale and a shift of half a
 * canvas, because the two origins differ; sizes need the scale alone. Bounds pass from their
 * container through world space to the canvas, and
 * GetScreenRectForCanvasBoundsAtRootScreenPosition carries them on to pixels.
 */
#include "ui/geometry/canvas_util.h"

#include "core/picking/ray_util.h"
#include "core/text/format.h"
#include "engine/device/screen.h"
#include "engine/scene/rect_transform.h"
#include "ui/geometry/camera_util.h"

namespace kvr::ui::CanvasUtil {

using namespace engine;

namespace {

Vector2 sizeOf(const Canvas& canvas) {
    // The root's size is taken even when a nested canvas is passed in.
    return canvas.RootCanvas().rectTransform().LocalRect().Size();
}

float overhang(float min, float max, float boundaryMin, float boundaryMax) {
    // Against a boundary of 0 to 100, the range -5 to 20 gives -5, 90 to 110 gives 10, and 20 to
    // 60 gives 0.
    return min < boundaryMin ? min - boundaryMin : std::max(max - boundaryMax, 0.0F);
}

}  // namespace

Vector2 ScreenPointToCanvasPoint(Vector2 screenPoint, const Canvas& canvas) {
    // On a screen of 1000 by 500 with a canvas of 2000 by 1000, the point (750, 250) becomes
    // (0.75, 0.5), then (0.25, 0), and ends as (500, 0).
    return (screenPoint / Vector2(Screen::Size()) - 0.5F) * sizeOf(canvas);
}

Rect ScreenRectToCanvasRect(const ScreenRect& screenRect, const Canvas& canvas) {
    const Vector2 size = screenRect.Size() / Vector2(Screen::Size()) * sizeOf(canvas);
    const Vector2 min = ScreenPointToCanvasPoint(screenRect.Center(), canvas) - size / 2.0F;
    return {min.x, min.y, size.x, size.y};
}

ScreenRect CanvasRectToScreenRect(const Rect& canvasRect, const Canvas& canvas) {
    // Half the canvas is added to count the corner from the lower left; the vector conversion only
    // scales, so it would otherwise treat the centre as pixel zero.
    const Vector2 min = CanvasVectorToScreenVector(canvasRect.Min() + sizeOf(canvas) / 2.0F, canvas);
    const Vector2 size = CanvasVectorToScreenVector(canvasRect.Size(), canvas);
    return {min.x, min.y, size.x, size.y};
}

Vector2 CanvasVectorToScreenVector(Vector2 canvasVector, const Canvas& canvas) {
    return canvasVector * canvas.PixelRect().Size() / sizeOf(canvas);
}

Rect GetCanvasRect(const Ref<core::BehaviourBounds>& bounds, const Canvas& canvas) {
    if (!bounds) throw MissingReference("BehaviourBounds cannot be null.");
    return ScreenRectToCanvasRect(core::RayUtil::GetLargestVisibleScreenRect(*bounds), canvas);
}

Rect GetBoundsAsCanvasRect(const Bounds& bounds, const core::GlobalTransform& boundsContainer, const Canvas& canvas) {
    const auto onCanvas = [&](Vector3 corner) {
        // Going through world space lets the container and the canvas have unrelated parents. The
        // depth is dropped at the end.
        return Vector2(canvas.transform().InverseTransformPoint(boundsContainer.TransformPoint(corner)));
    };
    return Rect::FromMinMax(onCanvas(bounds.Min()), onCanvas(bounds.Max()));
}

Rect GetBoundsAsCanvasRect(const Bounds& bounds, const Transform& boundsContainer, const Canvas& canvas) {
    return GetBoundsAsCanvasRect(bounds, core::GlobalTransform(boundsContainer), canvas);
}

ScreenRect GetScreenRectForCanvasBoundsAtRootScreenPosition(Vector2 rootScreenPosition, const Bounds& targetBounds,
                                                            const core::GlobalTransform& boundsContainerTransform,
                                                            const Canvas& canvas, float targetScale) {
    // Only the extents are scaled, so the box grows about its own centre and that centre keeps its
    // offset from the root.
    const Bounds scaled{targetBounds.center, targetBounds.extents * targetScale};
    const Rect rect = GetBoundsAsCanvasRect(scaled, boundsContainerTransform, canvas);
    const Vector2 root = ScreenPointToCanvasPoint(rootScreenPosition, canvas);
    // The root's point is added while both are in canvas units; the change to pixels has to come
    // last.
    return CanvasRectToScreenRect({rect.x + root.x, rect.y + root.y, rect.width, rect.height}, canvas);
}

Vector2 PositionRectWithinRect(const ScreenRect& elementRect, const ScreenRect& boundaryRect) {
    return CameraUtil::PositionWithinScreenRect(boundaryRect, elementRect.Size(), elementRect.Center());
}

Vector2 PositionRectWithinRect(const Rect& elementRect, const Rect& boundaryRect) {
    return PositionRectWithinRect(ScreenRect(elementRect), ScreenRect(boundaryRect));
}

Vector2 GetScreenRectOutOfBoundsDimensions(const ScreenRect& smallerRect, const ScreenRect& boundaryRect,
                                           bool overExtendFailsSilently) {
    Vector2 result{overhang(smallerRect.XMin(), smallerRect.XMax(), boundaryRect.XMin(), boundaryRect.XMax()),
                   overhang(smallerRect.YMin(), smallerRect.YMax(), boundaryRect.YMin(), boundaryRect.YMax())};
    for (int axis = 0; axis < 2; ++axis) {
        // Each axis is judged alone, and one of equal size still counts as fitting and keeps its
        // overhang.
        if (smallerRect.Size()[axis] <= boundaryRect.Size()[axis]) continue;
        if (!overExtendFailsSilently) {
            throw ArgumentException(core::Format(
                "smallerRect is not smaller than boundaryRect! smallerRect.{0}: {1}; boundaryRect.{0}: {2}",
                axis == 0 ? "Width" : "Height", smallerRect.Size()[axis], boundaryRect.Size()[axis]));
        }
        // An element from -10 to 130 on a boundary of 0 to 100 had an overhang of -10; it now gets
        // 60 - 50 = 10.
        result[axis] = smallerRect.Center()[axis] - boundaryRect.Center()[axis];
    }
    return result;
}

}  // namespace kvr::ui::CanvasUtil
