#pragma once

#include <span>

#include "core/geometry/transform_values.h"
#include "engine/drawing/camera.h"
#include "engine/scene/rect_transform.h"

namespace kvr::core {

/// A rectangle of pixels, with y growing upwards. A negative width or height gives the same edges as its mirror.
struct ScreenRect {
    ScreenRect() = default;
    ScreenRect(float x, float y, float width, float height) : X(x), Y(y), Width(width), Height(height) {}
    ScreenRect(engine::Vector2 center, engine::Vector2 dimensions)
        : ScreenRect(center.x - dimensions.x / 2, center.y - dimensions.y / 2, dimensions.x, dimensions.y) {}
    explicit ScreenRect(const engine::Rect& rect) : ScreenRect(rect.x, rect.y, rect.width, rect.height) {}

    /// The smallest rectangle around something; all zero around no points.
    static ScreenRect RectContainingPoints(std::span<const engine::Vector2> points);
    static ScreenRect RectContainingPoints(std::span<const engine::Vector3> points);
    static ScreenRect FromTransformedBoundsInCamera(const engine::Bounds& bounds,
                                                    const GlobalTransform& boundsTransform,
                                                    const engine::Camera& camera);
    static ScreenRect FromWorldBoundsInCamera(const engine::Bounds& worldSpaceBounds, const engine::Camera& camera);
    /// Throws without a camera.
    static ScreenRect FromRectTransform(const engine::RectTransform& rectTransform,
                                        const engine::Ref<engine::Camera>& screenCamera);
    /// Throws for an empty list.
    static ScreenRect Encapsulating(std::span<const ScreenRect> rects);

    /// Rectangles that touch intersect.
    static bool Intersects(const ScreenRect& a, const ScreenRect& b);
    /// All zero when they do not.
    static ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b);

    float XMin() const { return std::min(X, X + Width); }
    float XMax() const { return std::max(X, X + Width); }
    float YMin() const { return std::min(Y, Y + Height); }
    float YMax() const { return std::max(Y, Y + Height); }
    float Left() const { return XMin(); }
    float Right() const { return XMax(); }
    float Bottom() const { return YMin(); }
    float Top() const { return YMax(); }
    engine::Vector2 Center() const { return Position() + Size() / 2.0F; }
    engine::Vector2 Size() const { return {Width, Height}; }
    engine::Vector2 Position() const { return {X, Y}; }
    void SetPosition(engine::Vector2 position) { *this = {position.x, position.y, Width, Height}; }

    /// All four edges are inside.
    bool Contains(engine::Vector2 point) const;
    /// Grows to hold the other, unless that has no positive width and height.
    void Encapsulate(const ScreenRect& otherRect);
    /// No points change nothing.
    void SetFromPoints(std::span<const engine::Vector2> points);
    void SetFromPoints(std::span<const engine::Vector3> points);
    void SetFromTransformedBoundsInCamera(const engine::Bounds& bounds, const GlobalTransform& boundsTransform,
                                          const engine::Camera& camera);

    bool operator==(const ScreenRect&) const = default;
    std::string ToString() const;

    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
};

}  // namespace kvr::core
