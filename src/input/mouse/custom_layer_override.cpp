/*
 * Answers pointer queries for one camera by casting against a chosen set of layers, either for all
 * hits or for the nearest alone.
 */
#include "input/mouse/custom_layer_override.h"

#include "core/picking/ray_util.h"

namespace kvr::input {

using namespace engine;

void CustomLayerMouseManagerOverride::Describe(Type<CustomLayerMouseManagerOverride>& type) {
    type.Base<Component>()
        .Field("cam", &CustomLayerMouseManagerOverride::cam)
        .Field("layersToInclude", &CustomLayerMouseManagerOverride::layersToInclude);
}

void CustomLayerMouseManagerOverride::GetHits(Vector3 screenPosition, std::vector<RaycastHit>& hits) {
    core::RayUtil::RaycastAllSortedIgnoreOverride(cam, screenPosition, layersToInclude, hits);
}

// The camera must be set. It is returned along with the hit, so the caller knows whose view it
// belongs to.
std::optional<core::CameraRaycastHit> CustomLayerMouseManagerOverride::GetBestHit(Vector3 screenPosition) {
    const Ray ray = cam->ScreenPointToRay(screenPosition);
    // The ray reaches as far as the clip planes lie apart: near 1 and far 100 give 99.
    const std::optional<RaycastHit> hit =
        Physics::Raycast(ray, cam->farClipPlane - cam->nearClipPlane, layersToInclude);
    if (!hit) return std::nullopt;
    return core::CameraRaycastHit{cam, *hit};
}

}  // namespace kvr::input
