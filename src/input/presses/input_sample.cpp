/*
 * Takes a look at what lies under a screen position: the time, the position and, if a ray hits
 * something, the hit with its visual ancestors. GetSample fills a fresh sample through Resample,
 * which callers can also use on a sample they keep.
 */
#include "input/presses/input_sample.h"

#include <fmt/core.h>

#include "core/picking/ray_util.h"
#include "core/scene/component_lookup.h"
#include "engine/time/time.h"

namespace kvr::input {

using namespace engine;

bool InputHit::Contains(const Ref<Transform>& transform) const {
    return std::ranges::find(Transforms, transform) != Transforms.end();
}

bool InputHit::operator==(const InputHit& other) const {
    // The chain of ancestors is compared too, so the same collider under a changed hierarchy is a
    // different hit.
    return Camera == other.Camera && Hit.collider == other.Hit.collider && Approximately(Hit.point, other.Hit.point) &&
           Transforms == other.Transforms;
}

bool InputSample::operator==(const InputSample& other) const {
    // The time must match exactly, while the position may differ slightly.
    return UnscaledTime == other.UnscaledTime && Approximately(Position, other.Position) && Hit == other.Hit;
}

std::string InputSample::ToString() const {
    return fmt::format("[InputSample ({:.2f}, {:.2f})]", Position.x, Position.y);
}

InputSample InputUtil::GetSample(Vector2 position, bool allowOffCameraRectHits) {
    InputSample sample;
    Resample(sample, position, allowOffCameraRectHits);
    return sample;
}

void InputUtil::Resample(InputSample& sample, Vector2 position, bool allowOffCameraRectHits) {
    sample.UnscaledTime = Time::Unscaled();
    sample.Position = position;
    const auto best = core::RayUtil::GetSingleHitInAllCameras(position, allowOffCameraRectHits);
    // A miss drops the hit of the previous look; the time and position are already the new ones.
    if (!best) return sample.Hit.reset();
    InputHit& hit = sample.Hit ? *sample.Hit : sample.Hit.emplace();
    hit.Camera = best->Camera;
    hit.Hit = best->Hit;
    // Clearing keeps the vector's capacity, which is why an existing hit is reused above rather
    // than replaced.
    hit.Transforms.clear();
    core::SceneObjectUtil::GetVisualHierarchy(best->Hit.collider, hit.Transforms);
}

}  // namespace kvr::input
