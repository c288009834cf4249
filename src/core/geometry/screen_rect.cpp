/*
 * Builds pixel rectangles from points, projected 3D bounds and UI corners, and tests and combines
 * them. The factories that start from 3D shapes project the corners and hand them to one min/max
 * pass. Unions and intersections work on sorted edges, so a negative width or height in an input
 * does no harm there.
 */
#include "core/geometry/screen_rect.h"

#include "core/geometry/bounds_util.h"
#include "core/text/format.h"

namespace kvr::core {

using namespace engine;

namespace {

// Sorts the edges first: X 10 with Width -4 becomes the span 6 to 10.
Rect edgesOf(const ScreenRect& rect) {
    return Rect::FromMinMax({rect.XMin(), rect.YMin()}, {rect.XMax(), rect.YMax()});
}

// Starts from the first point rather than from zero, which would pull the origin into the result.
// With Vector3 the depth is dropped at the end, and no point is left out because of it.
template <class Point>
ScreenRect around(std::span<const Point> points) {
    if (points.empty()) return {};
    Point min = points.front();
    Point max = min;
    for (const Point& point : points) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return ScreenRect(Rect::FromMinMax(Vector2(min), Vector2(max)));
}

}  // namespace

ScreenRect ScreenRect::RectContainingPoints(std::span<const Vector2> points) {
    return around(points);
}

ScreenRect ScreenRect::RectContainingPoints(std::span<const Vector3> points) {
    return around(points);
}

ScreenRect ScreenRect::FromTransformedBoundsInCamera(const Bounds& bounds, const GlobalTransform& boundsTransform,
                                                     const Camera& camera) {
    auto corners = BoundsUtil::GetCorners3D(bounds);
    // Every corner is projected, since after a rotation or under perspective any of them can be
    // the outermost on screen.
    for (Vector3& corner : corners) corner = camera.WorldToScreenPoint(boundsTransform.TransformPoint(corner));
    return RectContainingPoints(corners);
}

ScreenRect ScreenRect::FromWorldBoundsInCamera(const Bounds& worldSpaceBounds, const Camera& camera) {
    return FromTransformedBoundsInCamera(worldSpaceBounds, GlobalTransform::IdentityTransform, camera);
}

ScreenRect ScreenRect::FromRectTransform(const RectTransform& rectTransform, const Ref<Camera>& screenCamera) {
    if (!screenCamera) throw ArgumentNullException("screenCamera");
    auto corners = rectTransform.WorldCorners();
    for (Vector3& corner : corners) corner = screenCamera->WorldToScreenPoint(corner);
    return RectContainingPoints(corners);
}

ScreenRect ScreenRect::Encapsulating(std::span<const ScreenRect> rects) {
    if (rects.empty()) throw InvalidOperationException("At least one rect must be provided! rects.Count: 0");
    // The first rect seeds the result whatever its size, while later ones count only with a
    // positive width and height.
    ScreenRect all = rects.front();
    for (const ScreenRect& rect : rects.subspan(1)) all.Encapsulate(rect);
    return all;
}

bool ScreenRect::Intersects(const ScreenRect& a, const ScreenRect& b) {
    // On each axis, two spans meet when neither begins after the other ends.
    return a.Left() <= b.Right() && a.Right() >= b.Left() && a.Bottom() <= b.Top() && a.Top() >= b.Bottom();
}

ScreenRect ScreenRect::Intersection(const ScreenRect& a, const ScreenRect& b) {
    // Testing first keeps separate rects, whose sorted overlap would have its minimum above its
    // maximum, away from the engine's intersection.
    return Intersects(a, b) ? ScreenRect(edgesOf(a).Intersection(edgesOf(b))) : ScreenRect();
}

bool ScreenRect::Contains(Vector2 point) const {
    // The point becomes a rect without size, so (4, 2) lies inside a rect that spans 0 to 4 both
    // ways.
    return Intersects(*this, {point.x, point.y, 0, 0});
}

void ScreenRect::Encapsulate(const ScreenRect& otherRect) {
    // The raw sizes are tested, so another rect with Width -4 changes nothing. This rect may
    // itself be mirrored; rebuilding it from its edges makes its size positive.
    if (otherRect.Width > 0 && otherRect.Height > 0) *this = ScreenRect(edgesOf(*this).Union(edgesOf(otherRect)));
}

void ScreenRect::SetFromPoints(std::span<const Vector2> points) {
    // Without this test an empty span would reset the rect to all zero.
    if (!points.empty()) *this = around(points);
}

void ScreenRect::SetFromPoints(std::span<const Vector3> points) {
    if (!points.empty()) *this = around(points);
}

void ScreenRect::SetFromTransformedBoundsInCamera(const Bounds& bounds, const GlobalTransform& boundsTransform,
                                                  const Camera& camera) {
    *this = FromTransformedBoundsInCamera(bounds, boundsTransform, camera);
}

std::string ScreenRect::ToString() const {
    return Format("ScreenRect: {0}, {1}, {2}x{3}", X, Y, Width, Height);
}

}  // namespace kvr::core
