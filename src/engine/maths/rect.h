#pragma once

#include "engine/maths/vector.h"

namespace kvr::engine {

/// An axis-aligned rectangle; (x, y) is its lower left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {XMax(), YMax()}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool IsEmpty() const { return !(width > 0 && height > 0); }

    /// The lower and left edges are inside, the upper and right ones are not.
    bool Contains(Vector2 point) const { return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax(); }
    bool Overlaps(const Rect& other) const { return !Intersection(other).IsEmpty(); }
    /// Empty when the two do not overlap.
    Rect Intersection(const Rect& other) const {
        return FromMinMax({std::max(x, other.x), std::max(y, other.y)},
                          {std::min(XMax(), other.XMax()), std::min(YMax(), other.YMax())});
    }
    Rect Union(const Rect& other) const {
        return FromMinMax({std::min(x, other.x), std::min(y, other.y)},
                          {std::max(XMax(), other.XMax()), std::max(YMax(), other.YMax())});
    }
    /// Grown by `margin` on every side.
    Rect Expanded(float margin) const { return {x - margin, y - margin, width + 2 * margin, height + 2 * margin}; }

    bool operator==(const Rect&) const = default;
};

/// Distances inwards from the four edges of a rectangle: padding, margins, slice borders.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    /// Left and right together, top and bottom together.
    Vector2 Total() const { return {left + right, top + bottom}; }
    Rect Shrink(const Rect& rect) const {
        return {rect.x + left, rect.y + bottom, rect.width - left - right, rect.height - top - bottom};
    }

    bool operator==(const RectOffset&) const = default;
};

template <class T>
class Type;
void Describe(Type<Rect>& type);
/// In a list: left, bottom, right, top, like a rectangle transform's inset.
void Describe(Type<RectOffset>& type);

}  // namespace kvr::engine
