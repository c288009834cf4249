/*
 * Works in two directions: rays go from a screen position through the cameras to colliders, and
 * box corners go from an element through the cameras to screen rectangles. Queries sort the
 * cameras topmost first and follow a hit further wherever its collider carries an
 * `IMousethroughArea`. The rectangle functions take that step backwards, first laying an element
 * seen by an inner camera onto the surface that shows it. The only state kept between calls is the
 * hit buffer in `Global<Scratch>`.
 */
#include "core/picking/ray_util.h"

#include <boost/container/static_vector.hpp>
#include <cmath>

#include "core/scene/component_lookup.h"
#include "engine/base/global.h"
#include "engine/input/input.h"

namespace kvr::core::RayUtil {
namespace {

using namespace engine;

// `currentCameras` cuts its list to this size, so the fixed-capacity vectors built from it cannot
// overflow. The cut comes before the filter and the sort: with 20 cameras, the last 4 of
// `Camera::All()` are ignored whatever their depth.
constexpr std::size_t mostCameras = 16;
constexpr std::size_t mostHits = 64;

using Cameras = boost::container::static_vector<Ref<Camera>, mostCameras>;
using Corners = std::array<Vector3, 8>;

/// Kept between queries, which run on every move of the pointer.
struct Scratch {
    std::vector<RaycastHit> cameraHits;
};

Cameras currentCameras() {
    const std::vector<Ref<Camera>>& all = Camera::All();
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), mostCameras))};
}

Cameras camerasAt(Vector2 position, bool allowOffCameraRectHits) {
    Cameras cameras;
    for (const Ref<Camera>& camera : currentCameras()) {
        if (allowOffCameraRectHits || camera->PixelRect().Contains(position)) cameras.push_back(camera);
    }
    std::ranges::sort(cameras, SortCamerasByDepth);
    return cameras;
}

float rayLength(const Camera& camera) {
    return camera.farClipPlane - camera.nearClipPlane;
}

void dropUnhittable(std::vector<RaycastHit>& hits) {
    std::erase_if(hits, [](const RaycastHit& hit) {
        return !hit.collider || !hit.collider->Enabled() || !hit.collider->sceneObject().ActiveSelf();
    });
}

Ref<IMousethroughArea> areaOf(const RaycastHit& hit) {
    return hit.collider ? hit.collider->GetComponent<IMousethroughArea>() : nullptr;
}

// Recurses before it adds its own level, so deeper hits precede the hit they were seen through. It
// ends at hits whose collider has no area.
void addHitsThrough(const RaycastHit& hit, std::vector<CameraRaycastHit>& results) {
    const Ref<IMousethroughArea> area = areaOf(hit);
    if (!area) return;
    const std::vector<CameraRaycastHit> inner = area->GetMousethroughHits(hit);
    for (const CameraRaycastHit& each : inner) addHitsThrough(each.Hit, results);
    results.insert(results.end(), inner.begin(), inner.end());
}

// Falls back to the surface's own hit when nothing behind it is struck, so a surface that shows
// empty space still counts as hit.
CameraRaycastHit deepestThrough(const CameraRaycastHit& hit) {
    const Ref<IMousethroughArea> area = areaOf(hit.Hit);
    const std::optional<CameraRaycastHit> inner = area ? area->GetBestHit(hit.Hit) : std::nullopt;
    return inner ? deepestThrough(*inner) : hit;
}

std::optional<CameraRaycastHit> bestHitOf(const Ref<Camera>& camera, Vector2 position) {
    if (const auto manager = camera->GetComponent<IOverrideMouseManager>()) return manager->GetBestHit({position, 0});
    const auto hit = Physics::Raycast(camera->ScreenPointToRay(position), rayLength(*camera),
                                      camera->cullingMask & Physics::DefaultRaycastLayers);
    return hit ? std::optional(deepestThrough({camera, *hit})) : std::nullopt;
}

Corners worldCornersOf(const Element& element) {
    Corners corners = BoundsUtil::GetCorners3D(element.bounds);
    for (Vector3& corner : corners) corner = element.transform.TransformPoint(corner);
    return corners;
}

/// None when a corner lies outside the camera's clip planes.
std::optional<Corners> onScreenOf(const Camera& camera, Corners corners) {
    for (Vector3& corner : corners) {
        corner = camera.WorldToScreenPoint(corner);
        // The range test is negated as a whole so that a NaN depth, which fails both comparisons,
        // counts as outside too.
        if (!(corner.z >= camera.nearClipPlane && corner.z <= camera.farClipPlane)) return std::nullopt;
    }
    return corners;
}

Ref<IMousethroughCamera> outermostInnerCamera(const Transform& transform) {
    Ref<IMousethroughCamera> outermost;
    // The walk starts at the object itself and does not stop at the first find, so the last camera
    // met on the way up wins.
    for (Ref<Transform> each = transform.sceneObject().transform(); each;
         each = SceneObjectUtil::VisualParentOf(*each)) {
        if (const auto inner = each->GetComponent<IMousethroughCamera>()) outermost = inner;
    }
    return outermost;
}

/// The corners themselves, or their picture on the surface through which they are seen.
std::optional<Corners> apparentCornersOf(const Element& element) {
    const Ref<IMousethroughCamera> inner = outermostInnerCamera(element.transform);
    if (!inner) return worldCornersOf(element);
    const auto area = SceneObjectUtil::GetBehaviourInterfaceOrThrow<IMousethroughArea>(inner->VirtualParent());
    // With an inner camera the corners go from the world to that camera's screen, and back to the
    // world on the surface. Their depth is checked against the clip planes here, then dropped.
    std::optional<Corners> corners = onScreenOf(*inner->Camera(), worldCornersOf(element));
    if (!corners) return std::nullopt;
    for (Vector3& corner : *corners) corner = area->MousethroughScreenToGlobalPoint(Vector2(corner));
    return corners;
}

void forEachScreenRect(const Element& element, FunctionRef<void(const Ref<Camera>&, const ScreenRect&)> visit) {
    const std::optional<Corners> corners = apparentCornersOf(element);
    if (!corners) return;
    for (const Ref<Camera>& camera : currentCameras()) {
        // An inner camera gets no rectangle of its own: what it sees reaches the screen through a
        // surface, and the corners already lie on that.
        if (camera->GetComponent<IMousethroughCamera>() || !camera->Sees(element.transform.sceneObject().layer))
            continue;
        if (const auto points = onScreenOf(*camera, *corners)) visit(camera, ScreenRect::RectContainingPoints(*points));
    }
}

}  // namespace

void RaycastAllSorted(const Ref<Camera>& camera, Vector2 screenPoint, std::vector<RaycastHit>& hits) {
    const auto manager = camera && camera->Enabled() ? camera->GetComponent<IOverrideMouseManager>() : nullptr;
    if (!manager) return RaycastAllSortedIgnoreOverride(camera, {screenPoint, 0}, hits);
    manager->GetHits({screenPoint, 0}, hits);
    dropUnhittable(hits);
}

void RaycastAllSortedIgnoreOverride(const Ref<Camera>& camera, Vector3 screenPosition, int layerMask,
                                    std::vector<RaycastHit>& hits) {
    if (!camera) throw ArgumentNullException("camera");
    if (camera->Enabled()) {
        // The ray adds at most its nearest few hits; what the list held before stays, and takes part in the sort.
        const auto before = static_cast<std::ptrdiff_t>(hits.size());
        Physics::RaycastAll(camera->ScreenPointToRay(Vector2(screenPosition)), hits, rayLength(*camera),
                            camera->cullingMask & layerMask);
        // With 10 hits held before and 100 added, `kept` stands at index 74: the 64 nearest new
        // hits are gathered before it, and 74 remain in all. The size test ensures that `kept`
        // points at a real element.
        if (hits.size() - static_cast<std::size_t>(before) > mostHits) {
            const auto added = hits.begin() + before;
            const auto kept = added + static_cast<std::ptrdiff_t>(mostHits);
            std::ranges::nth_element(added, kept, hits.end(), SortHitsByDistance);
            hits.erase(kept, hits.end());
        }
        std::ranges::sort(hits, SortHitsByDistance);
    }
    // Runs after the cut, so hits dropped here are not replaced by farther ones.
    dropUnhittable(hits);
}

void RaycastAllSortedIgnoreOverride(const Ref<Camera>& camera, Vector3 screenPosition, std::vector<RaycastHit>& hits) {
    RaycastAllSortedIgnoreOverride(camera, screenPosition, Physics::DefaultRaycastLayers, hits);
}

RaycastQueryData RacastQueryInAllCameras(Vector2 screenPosition, bool allowOffCameraRectHits,
                                         std::vector<CameraRaycastHit> raycastList) {
    // The buffer is moved out while in use, so a query started from within a manager or a surface
    // finds an empty one instead of overwriting these hits. An exception on the way only loses the
    // reserved memory.
    std::vector<RaycastHit> hits = std::move(Global<Scratch>::Get().cameraHits);
    for (const Ref<Camera>& camera : camerasAt(screenPosition, allowOffCameraRectHits)) {
        RaycastAllSorted(camera, screenPosition, hits);
        for (const RaycastHit& hit : hits) {
            addHitsThrough(hit, raycastList);
            raycastList.push_back({camera, hit});
        }
        // `RaycastAllSorted` appends, so without this the next camera would be credited with these
        // hits as well. It also leaves the buffer empty for the next query.
        hits.clear();
    }
    Global<Scratch>::Get().cameraHits = std::move(hits);
    return {std::move(raycastList)};
}

RaycastQueryData RacastQueryInAllCameras() {
    return RacastQueryInAllCameras(Input::MousePosition(), true);
}

std::optional<CameraRaycastHit> GetSingleHitInAllCameras(Vector2 screenPosition, bool allowOffCameraRectHits) {
    // Depth beats distance: the first camera with a hit decides, even if a lower one has something
    // nearer.
    for (const Ref<Camera>& camera : camerasAt(screenPosition, allowOffCameraRectHits)) {
        if (auto hit = bestHitOf(camera, screenPosition)) return hit;
    }
    return std::nullopt;
}

// NaN comes before every number and ties with other NaNs, which keeps the strict weak order that
// sorting needs. A plain `<` would make NaN equivalent to both 1 and 2, although 1 and 2 differ.
bool SortHitsByDistance(const RaycastHit& x, const RaycastHit& y) {
    return std::isnan(x.distance) ? !std::isnan(y.distance) : x.distance < y.distance;
}

bool SortCamerasByDepth(const Ref<Camera>& x, const Ref<Camera>& y) {
    if (!x || !y) return static_cast<bool>(x);
    return x->depth == y->depth ? x.InstanceID() < y.InstanceID() : x->depth > y->depth;
}

ScreenRects GetScreenRects(const Element& element) {
    ScreenRects screenRects;
    GetScreenRects(element, screenRects);
    return screenRects;
}

void GetScreenRects(const Element& element, ScreenRects& screenRects) {
    forEachScreenRect(element, [&](const Ref<Camera>& camera, const ScreenRect& rect) { screenRects[camera] = rect; });
}

ScreenRect GetLargestVisibleScreenRect(const Element& element) {
    Ref<Camera> camera;
    return GetLargestVisibleScreenRect(element, camera);
}

ScreenRect GetLargestVisibleScreenRect(const Element& element, Ref<Camera>& camera) {
    ScreenRect largest;
    camera = nullptr;
    forEachScreenRect(element, [&](const Ref<Camera>& each, const ScreenRect& rect) {
        const ScreenRect visible = ScreenRect::Intersection(ScreenRect(each->PixelRect()), rect);
        // Only a strictly smaller area is passed over, so on a tie the later camera wins, and a
        // first area of 0 still sets the camera.
        if (visible.Width * visible.Height < largest.Width * largest.Height) return;
        largest = visible;
        camera = each;
    });
    return largest;
}

ScreenRect GetScreenRect(const Camera& camera, const GlobalTransform& transform, const Bounds& bounds) {
    return ScreenRect::FromTransformedBoundsInCamera(bounds, transform, camera);
}

ScreenRect ElementScreenRect(const Camera& camera, const Element& element) {
    Corners corners = worldCornersOf(element);
    for (Vector3& corner : corners) corner = camera.WorldToScreenPoint(corner);
    return ScreenRect::RectContainingPoints(corners);
}

}  // namespace kvr::core::RayUtil
