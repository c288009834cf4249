#pragma once

#include "engine/maths/ray.h"

#include <optional>

namespace kvr::engine {

/// An axis-aligned box.
struct Bounds {
    Vector3 center{0};
    /// Half the size.
    Vector3 extents{0};

    static Bounds FromCenterSize(Vector3 center, Vector3 size) { return {center, size / 2.0F}; }
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return FromCenterSize((min + max) / 2.0F, max - min); }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0F; }

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    /// The point itself when it is inside.
    Vector3 ClosestPoint(Vector3 point) const;
    /// The distance at which the ray enters, negative when it starts inside; nothing when it misses.
    std::optional<float> IntersectRay(const Ray& ray) const;
    /// The smallest axis-aligned box around this one after the transformation.
    Bounds Transformed(const Matrix4& matrix) const;

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);

    bool operator==(const Bounds&) const = default;
};

template <class T>
class Type;
void Describe(Type<Bounds>& type);

}  // namespace kvr::engine
