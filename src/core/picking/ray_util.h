#pragma once

#include "core/geometry/bounds_util.h"
#include "core/geometry/screen_rect.h"
#include "core/picking/camera_hits.h"

/// From a screen position to what lies under it, and from an element to its place on the screen. At most 16 cameras
/// and 64 hits of one ray count.
namespace kvr::core::RayUtil {

using engine::Camera;
using engine::Ref;

/// Appends the hits of an enabled camera, sorts the whole list nearest first, and drops the hits whose collider is
/// switched off or gone. A camera's `IOverrideMouseManager` gives hits and order instead. Throws without a camera.
void RaycastAllSorted(const Ref<Camera>& camera, engine::Vector2 screenPoint, std::vector<engine::RaycastHit>& hits);
void RaycastAllSortedIgnoreOverride(const Ref<Camera>& camera, engine::Vector3 screenPosition, int layerMask,
                                    std::vector<engine::RaycastHit>& hits);
void RaycastAllSortedIgnoreOverride(const Ref<Camera>& camera, engine::Vector3 screenPosition,
                                    std::vector<engine::RaycastHit>& hits);

/// Camera by camera from the topmost, nearest first; what is seen through a surface stands just before that surface.
/// The hits are appended to `raycastList`, which a caller may move in to reuse its memory.
RaycastQueryData RacastQueryInAllCameras(engine::Vector2 screenPosition, bool allowOffCameraRectHits,
                                         std::vector<CameraRaycastHit> raycastList = {});
/// At the mouse.
RaycastQueryData RacastQueryInAllCameras();
std::optional<CameraRaycastHit> GetSingleHitInAllCameras(engine::Vector2 screenPosition, bool allowOffCameraRectHits);

/// Whether `x` comes before `y`: the nearer hit; the camera of higher depth, else the older.
bool SortHitsByDistance(const engine::RaycastHit& x, const engine::RaycastHit& y);
bool SortCamerasByDepth(const Ref<Camera>& x, const Ref<Camera>& y);

/// A box in the local space of a transform. Both kinds of element convert to one.
struct Element {
    Element(const engine::Transform& transform, const engine::Bounds& bounds) : transform(transform), bounds(bounds) {}
    Element(const IKVRElement& element)
        : Element(element.GetTransform(), engine::Bounds::FromCenterSize(engine::Vector3(0), element.Size())) {}
    Element(const BehaviourBounds& element) : Element(element.transform(), element.Bounds()) {}

    const engine::Transform& transform;
    engine::Bounds bounds;
};

using ScreenRects = engine::OrderedMap<Ref<Camera>, ScreenRect>;

/// One rectangle for each camera that has the whole box between its clip planes.
ScreenRects GetScreenRects(const Element& element);
void GetScreenRects(const Element& element, ScreenRects& screenRects);
/// The largest part of those that lies within its camera's rectangle; all zero, and no camera, when there are none.
ScreenRect GetLargestVisibleScreenRect(const Element& element);
ScreenRect GetLargestVisibleScreenRect(const Element& element, Ref<Camera>& camera);

/// These neither clip nor ask whether the camera shows the box.
ScreenRect GetScreenRect(const Camera& camera, const GlobalTransform& transform, const engine::Bounds& bounds);
ScreenRect ElementScreenRect(const Camera& camera, const Element& element);
/// All zero for an element that is gone.
template <class T>
ScreenRect ElementScreenRect(const Camera& camera, const Ref<T>& element) {
    return element ? ElementScreenRect(camera, Element(*element)) : ScreenRect();
}

}  // namespace kvr::core::RayUtil
