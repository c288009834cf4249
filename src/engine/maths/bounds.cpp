/*
 * Answers containment, overlap and ray questions about a box kept as centre and half sizes, and
 * grows or transforms it. Corners are derived at each call, so there is no cached state to
 * refresh.
 */
#include "engine/maths/bounds.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>
#include <limits>

namespace kvr::engine {

bool Bounds::Contains(Vector3 point) const {
    return ClosestPoint(point) == point;
}

bool Bounds::Intersects(const Bounds& other) const {
    // Boxes that merely touch count as intersecting.
    return glm::all(glm::lessThanEqual(glm::abs(center - other.center), extents + other.extents));
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    return glm::clamp(point, Min(), Max());
}

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float toMin = Min()[axis] - ray.origin[axis];
        const float toMax = Max()[axis] - ray.origin[axis];
        const float speed = ray.direction[axis];
        // Each axis narrows the stretch of the ray inside the box: latest entry, earliest exit. A
        // ray parallel to an axis cannot be divided by its speed, and misses unless it starts
        // between the two faces.
        if (speed != 0) {
            enter = std::max(enter, std::min(toMin / speed, toMax / speed));
            leave = std::min(leave, std::max(toMin / speed, toMax / speed));
        } else if (toMin > 0 || toMax < 0) {
            return std::nullopt;
        }
    }
    return enter <= leave && leave >= 0 ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    Vector3 reach{0};
    for (int axis = 0; axis < 3; ++axis) {
        // Absolute values add up the worst case of all corners: a unit half-size square turned by
        // 45 degrees reaches about 1.41.
        reach += glm::abs(Vector3(matrix[axis]) * extents[axis]);
    }
    return {MultiplyPoint(matrix, center), reach};
}

void Bounds::Encapsulate(Vector3 point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.Min());
    Encapsulate(other.Max());
}

}  // namespace kvr::engine
