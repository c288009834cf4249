/*
 * Places boxes beside an anchor, carries them from local to global space, lists their corners and
 * compares them. The overloads for fewer axes widen the direction and end in the one for three.
 */
#include "core/geometry/bounds_util.h"

#include "core/geometry/vector_util.h"

namespace kvr::core::BoundsUtil {

using namespace engine;

Bounds ToBounds(const Ref<BehaviourBounds>& bounds) {
    return bounds ? bounds->Bounds() : Bounds();
}

Vector3 LocalPositionRelativeToAnchor(const Bounds& bounds, Direction direction) {
    return LocalPositionRelativeToAnchor(bounds, Direction2{direction, direction});
}

Vector3 LocalPositionRelativeToAnchor(const Bounds& bounds, Direction2 direction) {
    // With z fixed, the box is centred on the anchor along that axis.
    return LocalPositionRelativeToAnchor(bounds, Direction3{direction.X, direction.Y, Direction::Fixed});
}

Vector3 LocalPositionRelativeToAnchor(const Bounds& bounds, Direction3 direction) {
    // For centre x 1, extent x 2 and `Positive`, the object stands at 2 - 1 = 1; the box then runs
    // from 0 to 4 and touches the anchor with its lower side.
    return DirectionUtil::ToScaler(direction) * bounds.extents - bounds.center;
}

Bounds LocalToGlobalBounds(const GlobalTransform& transform, const Bounds& bounds) {
    const Vector3 first = transform.TransformPoint(bounds.Min());
    const Vector3 second = transform.TransformPoint(bounds.Max());
    // Sorted again for each axis, since a negative scale swaps the two corners. Under a turn of 45
    // degrees about z, the corners (-1, -1) and (1, 1) both land on x = 0, and the result has no
    // width.
    return Bounds::FromMinMax(glm::min(first, second), glm::max(first, second));
}

Bounds LocalToGlobalBounds(const BehaviourBounds& bounds) {
    return LocalToGlobalBounds(GlobalTransform(bounds.transform()), bounds.Bounds());
}

std::array<Vector2, 4> GetCorners2D(const Bounds& bounds) {
    const Vector2 min(bounds.Min());
    const Vector2 max(bounds.Max());
    return {min, {min.x, max.y}, max, {max.x, min.y}};
}

std::array<Vector3, 8> GetCorners3D(const Bounds& bounds) {
    const Vector3 min = bounds.Min();
    const Vector3 max = bounds.Max();
    return {min,
            max,
            {min.x, min.y, max.z},
            {min.x, max.y, min.z},
            {max.x, min.y, min.z},
            {min.x, max.y, max.z},
            {max.x, min.y, max.z},
            {max.x, max.y, min.z}};
}

bool BoundsComparer::Equals(const Bounds& x, const Bounds& y) {
    return Approximately(x.center, y.center) && Approximately(x.extents, y.extents);
}

std::int32_t BoundsComparer::GetHashCode(const Bounds& bounds) {
    // Without the shift, a box whose centre equals its extents would always hash to 0.
    return VectorUtil::GetHashCode(bounds.center) ^ (VectorUtil::GetHashCode(bounds.extents) << 2);
}

}  // namespace kvr::core::BoundsUtil
