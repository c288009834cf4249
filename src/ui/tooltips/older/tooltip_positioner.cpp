/*
 * Works out in screen pixels where a tooltip goes, then turns the result into a world position.
 * The source's largest visible rectangle and the tooltip's bounds give a point on the preferred
 * side, the borders decide whether the other side is taken, and a last step fits the point into
 * them.
 */
#include "ui/tooltips/older/tooltip_positioner.h"

#include "core/picking/ray_util.h"
#include "ui/geometry/camera_util.h"

namespace kvr::ui::older {

using namespace engine;

using core::ScreenRect;

Vector3 DefaultTooltipPositioner::GetPosition(const ui::ITooltipSource& source,
                                              const core::BehaviourBounds& tooltipBounds) const {
    const Camera& camera = *borders->Camera();
    const float depth = Distance(borders->transform().Position(), camera.transform().Position());
    const ScreenRect sourceRect = core::RayUtil::GetLargestVisibleScreenRect(*source.Bounds());
    const Bounds bounds = tooltipBounds.Bounds();
    // Both sides are computed by the same call, so that they differ in nothing but the anchor.
    const auto pointOn = [&](bool right) -> Vector2 {
        return camera.WorldToScreenPoint(RectAlignmentAnchor::PositionRelative(
            sourceRect, bounds, *parent, anchorOn(right), PaddingInches, camera, depth));
    };

    const ScreenRect area = borders->Rect();
    const ScreenRect extent = screenExtent(bounds);
    const bool prefersRight = Horizontal == HorizontalBehaviour::PreferRight;
    Vector2 point = pointOn(prefersRight);
    // With an extent from -20 to 180, a point at 850 reaches 1030; in an area that ends at 1000
    // the tooltip changes sides. The second point is not tested again, and the fitting below deals
    // with what still sticks out.
    if (point.x + extent.Right() > area.Right() || point.x + extent.Left() < area.Left())
        point = pointOn(!prefersRight);
    return camera.ScreenToWorldPoint({CameraUtil::PositionWithinScreenRect(area, extent.Size(), point), depth});
}

RectAlignmentAnchor::Anchor DefaultTooltipPositioner::anchorOn(bool right) const {
    using enum RectAlignmentAnchor::Anchor;
    if (Vertical == VerticalBehaviour::AlignTopEdges) return right ? RightAlignTopEdges : LeftAlignTopEdges;
    if (Vertical == VerticalBehaviour::AlignBottomEdges) return right ? RightAlignBottomEdges : LeftAlignBottomEdges;
    return right ? RightCenter : LeftCenter;
}

// Projects two opposite corners and takes their centre relative to the projected origin of
// `parent`. Corners at x 100 and 300 with the origin at 120 give a centre of 80 and a width of
// 200, hence -20 to 180. The absolute value keeps the size positive when projection swaps the
// corners.
ScreenRect DefaultTooltipPositioner::screenExtent(const Bounds& bounds) const {
    const auto onScreen = [&](Vector3 local) -> Vector2 {
        return borders->Camera()->WorldToScreenPoint(parent->TransformPoint(local));
    };
    const Vector2 min = onScreen(bounds.Min());
    const Vector2 max = onScreen(bounds.Max());
    return {(min + max) / 2.0F - onScreen(Vector3(0)), glm::abs(max - min)};
}

}  // namespace kvr::ui::older
