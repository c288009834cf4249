#pragma once

#include <optional>
#include <vector>

#include "core/scene/scene_object_interfaces.h"
#include "engine/drawing/camera.h"
#include "engine/picking/collider.h"

namespace kvr::core {

/// A hit, and the camera whose ray made it.
struct CameraRaycastHit {
    engine::Ref<engine::Camera> Camera;
    engine::RaycastHit Hit;
};

/// The hits of one query.
struct RaycastQueryData {
    std::vector<CameraRaycastHit> Data;
};

/// On a camera's object: casts that camera's rays in its place.
class IOverrideMouseManager : public virtual ISceneObject {
public:
    /// Appends to `hits`.
    virtual void GetHits(engine::Vector3 screenPosition, std::vector<engine::RaycastHit>& hits) = 0;
    virtual std::optional<CameraRaycastHit> GetBestHit(engine::Vector3 screenPosition) = 0;
};

/// A surface that shows what another camera sees. A hit on it goes on into that scene.
class IMousethroughArea : public virtual ISceneObject {
public:
    virtual std::vector<CameraRaycastHit> GetMousethroughHits(const engine::RaycastHit& hit) = 0;
    virtual std::optional<CameraRaycastHit> GetBestHit(const engine::RaycastHit& hit) = 0;
    /// Where on the surface a screen point of the inner camera shows.
    virtual engine::Vector3 MousethroughScreenToLocalPoint(engine::Vector2 screenPoint) const = 0;
    virtual engine::Vector3 MousethroughScreenToGlobalPoint(engine::Vector2 screenPoint) const = 0;
};

/// On the object of the camera behind such a surface, which is its `VirtualParent`.
class IMousethroughCamera : public virtual ISceneObject, public IVirtualParented {
public:
    virtual std::vector<CameraRaycastHit> GetMousethroughHits(engine::Vector3 screenPosition) = 0;
    virtual std::optional<CameraRaycastHit> GetBestHit(engine::Vector3 screenPosition) = 0;
    virtual engine::Ref<engine::Camera> Camera() const = 0;
};

}  // namespace kvr::core
