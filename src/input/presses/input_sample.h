#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/drawing/camera.h"
#include "engine/picking/collider.h"

namespace kvr::input {

/// What a ray through the pointer hit.
struct InputHit {
    bool Contains(const engine::Ref<engine::Transform>& transform) const;
    bool operator==(const InputHit& other) const;

    engine::Ref<engine::Camera> Camera;
    engine::RaycastHit Hit;
    /// The transform that was hit, then its visual ancestors, as they were at that moment.
    std::vector<engine::Ref<engine::Transform>> Transforms;
};

/// One look at the pointer.
struct InputSample {
    bool Contains(const engine::Ref<engine::Transform>& transform) const { return Hit && Hit->Contains(transform); }
    bool operator==(const InputSample& other) const;
    std::string ToString() const;

    float UnscaledTime = 0;
    /// In screen pixels.
    engine::Vector2 Position{0};
    std::optional<InputHit> Hit;
};

namespace InputUtil {

/// What lies under a screen position now.
InputSample GetSample(engine::Vector2 position, bool allowOffCameraRectHits = false);
/// The same into a sample whose memory is used again.
void Resample(InputSample& sample, engine::Vector2 position, bool allowOffCameraRectHits = false);

}  // namespace InputUtil

namespace SceneObjectInputUtil {

/// The first `T` on what the sample hit or on its visual ancestors.
template <class T>
engine::Ref<T> GetInterfaceFromSample(const InputSample& sample) {
    if (!sample.Hit) return nullptr;
    for (const engine::Ref<engine::Transform>& transform : sample.Hit->Transforms) {
        if (engine::Ref<T> found = transform ? transform->GetComponent<T>() : nullptr) return found;
    }
    return nullptr;
}

}  // namespace SceneObjectInputUtil

}  // namespace kvr::input
