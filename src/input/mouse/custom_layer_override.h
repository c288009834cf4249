#pragma once

#include "core/picking/camera_hits.h"

namespace kvr::input {

/// On a camera's object: lets the pointer hit only chosen layers through that camera.
class CustomLayerMouseManagerOverride : public engine::Component, public core::IOverrideMouseManager {
public:
    static void Describe(engine::Type<CustomLayerMouseManagerOverride>& type);

    void GetHits(engine::Vector3 screenPosition, std::vector<engine::RaycastHit>& hits) override;
    std::optional<core::CameraRaycastHit> GetBestHit(engine::Vector3 screenPosition) override;

private:
    engine::Ref<engine::Camera> cam;
    /// One bit for each layer.
    int layersToInclude = 0;
};

}  // namespace kvr::input
