#pragma once

#include "engine/maths/vector.h"

namespace kvr::engine {

/// A half-line with a direction of unit length.
struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vector3 from, Vector3 towards) : origin(from), direction(Normalized(towards)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// The points p for which `Dot(normal, p) + distance` is zero.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    Plane(Vector3 facing, Vector3 point) : normal(Normalized(facing)), distance(-Dot(normal, point)) {}

    /// Positive on the side to which the normal points.
    float GetDistanceToPoint(Vector3 point) const { return Dot(normal, point) + distance; }
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }

    /// True when the plane lies ahead. `enter` is the distance along the ray: negative behind it, 0 when parallel.
    bool Raycast(const Ray& ray, float& enter) const {
        const float approach = Dot(ray.direction, normal);
        enter = Approximately(approach, 0.0F) ? 0 : -GetDistanceToPoint(ray.origin) / approach;
        return enter > 0;
    }
};

}  // namespace kvr::engine
