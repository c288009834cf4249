#pragma once

#include <optional>
#include <vector>

#include "engine/maths/bounds.h"
#include "engine/maths/ray.h"
#include "engine/scene/transform.h"

namespace kvr::engine {

/// A box that rays can hit while it is enabled. Nothing collides: it serves picking only.
class BoxCollider final : public Component {
public:
    static void Describe(Type<BoxCollider>& type);

    Bounds WorldBounds() const { return Bounds::FromCenterSize(center, size).Transformed(transform().LocalToWorld()); }

    void OnEnable() override;
    void OnDisable() override;

    Vector3 center{0};
    Vector3 size{1};
};

struct RaycastHit {
    Ref<BoxCollider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

/// A ray that starts inside a collider does not hit it. A mask has one bit for each layer.
namespace Physics {

inline constexpr int DefaultRaycastLayers = ~(1 << SceneObject::IgnoreRaysLayer);
inline constexpr float Unlimited = std::numeric_limits<float>::infinity();

/// Appends the hits, in no order.
void RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = Unlimited,
                int layerMask = DefaultRaycastLayers);
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Unlimited, int layerMask = DefaultRaycastLayers);

/// Calls the handlers of the colliders under the pointer. The engine does it once a frame.
void SendPointerCallbacks();

}  // namespace Physics

/// Hears the mouse, or the first finger, on the collider of its object. The user interface does not shield it.
class IColliderPointerHandler {
public:
    virtual ~IColliderPointerHandler() = default;

    virtual void OnColliderEnter() {}
    virtual void OnColliderExit() {}
    virtual void OnColliderDown() {}
    /// These two go to the collider that was pressed, wherever the pointer is now.
    virtual void OnColliderDrag() {}
    virtual void OnColliderUp() {}
};

}  // namespace kvr::engine
