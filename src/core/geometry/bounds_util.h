#pragma once

#include <array>

#include "core/geometry/direction.h"
#include "core/geometry/transform_values.h"
#include "engine/maths/bounds.h"

namespace kvr::core {

/// A component that declares a box for its object.
class BehaviourBounds : public engine::Component {
public:
    /// In the object's local space.
    virtual engine::Bounds Bounds() const = 0;

    engine::Vector3 Size() const { return Bounds().Size(); }
    engine::Vector3 Extents() const { return Bounds().extents; }
    engine::Vector3 Center() const { return Bounds().center; }
    engine::Vector3 CenterAsGlobalPosition() const { return transform().TransformPoint(Center()); }

    void OnCreate() final { awake(); }

protected:
    virtual void awake() {}
};

namespace BoundsUtil {

/// The all-zero box for an absent component.
engine::Bounds ToBounds(const engine::Ref<BehaviourBounds>& bounds);

/// Where the box's object must stand, seen from an anchor, for the box to lie beside the anchor in that direction.
/// A single direction serves both x and y.
engine::Vector3 LocalPositionRelativeToAnchor(const engine::Bounds& bounds, Direction direction);
engine::Vector3 LocalPositionRelativeToAnchor(const engine::Bounds& bounds, Direction2 direction);
engine::Vector3 LocalPositionRelativeToAnchor(const engine::Bounds& bounds, Direction3 direction);

/// Maps only the least and the greatest corner; for a rotated box use `Bounds::Transformed`.
engine::Bounds LocalToGlobalBounds(const GlobalTransform& transform, const engine::Bounds& bounds);
engine::Bounds LocalToGlobalBounds(const BehaviourBounds& bounds);

/// Lower left, upper left, upper right, lower right.
std::array<engine::Vector2, 4> GetCorners2D(const engine::Bounds& bounds);
inline std::array<engine::Vector2, 4> GetCorners(const engine::Bounds& bounds) {
    return GetCorners2D(bounds);
}
/// The least corner comes first, and the greatest second.
std::array<engine::Vector3, 8> GetCorners3D(const engine::Bounds& bounds);

/// Compares boxes with the tolerance of the engine's vectors.
namespace BoundsComparer {

bool Equals(const engine::Bounds& x, const engine::Bounds& y);
std::int32_t GetHashCode(const engine::Bounds& bounds);

}  // namespace BoundsComparer
}  // namespace BoundsUtil
}  // namespace kvr::core
